/*
 * Shows who holds which access on this Mac, as boxes of rows by kind of access, with a bar of
 * filters above. permissionsSection() draws the title and any focus banner, and leaves the rest to
 * permissionGroups(), which follows the filter and is built again on its own when that changes.
 * The controls write to the shared filter in ReportState; permissionGroups() reads it back,
 * narrows the report's groups by filter and then by focus, and hands each group that is left to
 * groupBox().
 */
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

#include <numeric>

namespace halvorin {

namespace {

using AccessGroup = WeeklyReport::AccessGroup;
using AccessRow = WeeklyReport::AccessRow;

const QString nothingMatches = QStringLiteral("Nothing matches these filters.");
using Filter = Observed<AccessFilter>;

constexpr size_t rowLimit = 12;
/// A longer name shares the row with its detail, so that no program can push its own path out of sight.
constexpr qsizetype longestWholeName = 40;

// Writes one member of the filter and keeps the others, by setting a changed copy of the whole.
// The type comes from `field` alone, as type_identity_t keeps `value` out of deduction, so an
// argument that merely converts to it is accepted.
template <typename Value>
void change(Filter* filter, Value AccessFilter::*field, std::type_identity_t<Value> value)
{
    AccessFilter changed = filter->get();
    changed.*field = std::move(value);
    filter->set(std::move(changed));
}

View clearFiltersButton(Filter* filter, LinkButtonStyle style)
{
    return Button("Clear filters", style, [filter] { filter->set({}); });
}

View newOnlyChip(Filter* filter, qint64 count)
{
    const bool on = filter->get().newOnly;
    // With nothing new the chip is disabled, except while it is on: it must stay pressable then,
    // or it could not be switched off here.
    const bool useless = count == 0 && !on;
    return FilterChip("New this week", count, on, [=] { change(filter, &AccessFilter::newOnly, !on); })
        // A switch of its own, not one of the kinds to choose from.
        .accessibilityRole(QAccessible::CheckBox)
        .accessibilityChecked(on)
        .disabled(useless)
        .opacity(useless ? 0.5 : 1);
}

/// Pressing the chosen kind again goes back to all of them.
View kindChip(Filter* filter, const std::optional<QString>& kind, qint64 count)
{
    const bool chosen = filter->get().kind == kind;
    const QString title = kind.value_or("All");
    const auto toggle = [=] { change(filter, &AccessFilter::kind, chosen ? std::nullopt : kind); };
    return FilterChip(title, count, chosen, toggle).key(title);
}

/// The chips count the rows of `groups`, whatever is filtered out.
View filterBar(Filter* filter, const std::vector<AccessGroup>& groups)
{
    qint64 total = 0;
    qint64 newCount = 0;
    for (const AccessGroup& group : groups) {
        total += std::ssize(group.rows);
        newCount += std::ranges::count_if(group.rows, &AccessRow::isNew);
    }

    const FilterField field{
        .prompt = "Filter by app or item",
        .text = filter->get().query,
        .onChange = [filter](const QString& text) { change(filter, &AccessFilter::query, text); },
        .width = 260,
    };
    // Compared with a fresh filter and not asked through isActive(), so the button also clears a
    // query of nothing but blanks.
    const View clear = when(filter->get() != AccessFilter(), clearFiltersButton(filter, {.inset = true}));
    const auto groupChip = [filter](const AccessGroup& group) {
        return kindChip(filter, group.title, std::ssize(group.rows));
    };
    return VStack(Align::leading, 10,
        {
            HStack(10, {field, newOnlyChip(filter, newCount), Spacer(), clear}),
            FlowLayout(6, {kindChip(filter, std::nullopt, total), forEach(groups, groupChip)}),
        });
}

View groupHeader(const AccessGroup& group, const ReportActions& actions)
{
    const auto settingsButton = [&](const QString& link) {
        return Button("Open System Settings", SecondaryButtonStyle{}, std::bind_front(actions.openSystemSettings, link))
            .accessibilityHint(group.title);
    };
    const View texts = VStack(Align::leading, 2,
        {
            Text(group.title + " · " + QString::number(group.rows.size()))
                .semibold()
                .accessibilityRole(QAccessible::Heading),
            Text(group.explanation).size(12).color(Brand::textSecondary),
        });
    return HStack(10, {texts, Spacer(), when(group.settingsURL, settingsButton)})
        .padding(16, 10)
        .background(Brand::tableHeaderFill);
}

View accessLine(const AccessRow& row)
{
    const auto detail = [](const QString& text) { return Text(text).lineLimit(1, Truncation::middle).tooltip(text); };
    // A row that is not new gets no pill, even when needsReview is set.
    const auto newPill = [&] {
        return (row.needsReview ? Pill("To review", Tone::warn) : Pill("New this week", Tone::plain)).small();
    };
    const View name =
        AppName(row.app).size(13).medium().color(Brand::textPrimary).lineLimit(1).tooltip(ShownName::cleaned(row.app));
    // The length is that of the cleaned name, as in its tooltip: 40 characters still take priority
    // 1, while 41 fall to 0 and share the space with the detail.
    return HStack(8,
        {
            name.layoutPriority(ShownName::cleaned(row.app).size() <= longestWholeName ? 1 : 0),
            when(row.detail, detail),
            when(row.isNew, newPill),
            Spacer(12),
            Text(row.since).fixedSize(),
        })
        .size(12)
        .color(Brand::textSecondary)
        .padding(16, 8);
}

View groupBox(const AccessGroup& group, bool folds, const ReportActions& actions, const OpenApp& openApp)
{
    // Folding is off while a filter is active, as the limit then equals the number of rows: a
    // group of 30 has a limit of 12 without a filter and of 30 with one.
    const Folding folding{
        .limit = folds ? rowLimit : group.rows.size(),
        .noun = group.title == AccessGroup::loginItemsTitle ? "items" : "apps",
        .boxed = true,
    };
    // A row that the keyboard comes to from another group still says which access it is about.
    const auto accessRow = [openApp, kind = group.title](const AccessRow& row) {
        const View line = accessLine(row);
        const auto button = [&] {
            return Button(line, HoverStyle{}, std::bind_front(openApp, row.bundleID)).accessibilityHint(kind);
        };
        // A row with no bundle id has no page to open, so it stays a plain line;
        // ReportNavigation::openApp() would ignore the press anyway.
        return (row.bundleID.isEmpty() ? line : button()).overlay(Divider(Brand::faintLine), Align::top);
    };
    const View rows = ExpandableList(folding, group.rows, &AccessRow::id, accessRow);
    return VStack(Align::leading, 0, {groupHeader(group, actions), rows}).outlinedBox(10).key(group.id());
}

} // namespace

View ReportContent::permissionsSection() const
{
    const std::optional<Focus> focus = navigation().currentPlace().focus;
    // A sensor focus belongs to the activity section and does not count as narrowing here, hence
    // no banner for it.
    return Group({
        titleBlock("Permissions", "Who can do what on this Mac right now"),
        when(focus && focus->kind != Focus::Kind::sensor, [&] { return focusBanner(*focus, "Show all permissions"); }),
        report().access.empty()
            ? emptyNote("Nothing recorded yet. If this stays empty, check Full Disk Access in setup.")
            : following(&ReportContent::permissionGroups),
    });
}

View ReportContent::permissionGroups() const
{
    Filter* const filter = &m_state->permissionFilter;
    const bool filtered = filter->get().isActive();
    const std::optional<Focus> focus = navigation().currentPlace().focus;
    const AccessGroups& all = report().access;
    // The filter reads the names of the report's own rows, so that their shown forms outlive this keystroke; the
    // focus then narrows what it left, as both keep or drop each row on its own.
    const AccessGroups shown = focusedAccessGroups(filteredAccessGroups(all, filter->get()), focus);
    const bool narrows = focus && focus->kind != Focus::Kind::sensor;

    const auto nothingShown = [&] {
        // The filter is asked about first, since its message comes with the button that undoes it.
        // Without a filter the text goes by the focus, as an empty report was dealt with in
        // permissionsSection().
        if (filtered)
            return noteBox(HStack(10, {EmptyNote(nothingMatches), clearFiltersButton(filter, {})}));
        return emptyNote(
            focus == Focus{Focus::Kind::newAccess} ? "No new access this week." : "No app can read what you type.");
    };
    const auto rows = std::accumulate(shown.begin(), shown.end(), qint64(0),
        [](qint64 sum, const AccessGroup& group) { return sum + std::ssize(group.rows); });
    // Stays empty until a filter is active; then groups of 3 and 4 rows that are left give the
    // count for 7.
    const QString status = !filtered ? QString() : shown.empty() ? nothingMatches : counted(rows, "item");
    // The bar gets the groups narrowed by the focus but not by the filter, so its chips and their
    // counts stay put while the user types or picks a kind.
    return VStack(Align::leading, 16,
        {
            filterBar(filter, narrows ? focusedAccessGroups(all, focus) : all),
            when(shown.empty(), nothingShown),
            forEach(shown, [&](const AccessGroup& group) { return groupBox(group, !filtered, actions(), openApp()); }),
        })
        .accessibilityStatus(status);
}

} // namespace halvorin
