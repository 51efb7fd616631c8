/*
 * Builds the box of the week's changes: a title, one row per change, and a footer that folds a
 * long list. The fold is a bool kept by withState; the footer flips it, and the builder then picks
 * how many changes go into the rows. Rows are identified by the change's id, so ids must differ
 * within a list.
 */
#include "ui/report/ChangeList.h"

#include "ui/kit/Kit.h"
#include "ui/report/ReportTable.h"

namespace halvorin {

namespace {

using Change = WeeklyReport::Change;

View changeLine(const Change& change)
{
    const Color kindColor = change.needsReview ? Brand::warnText : Brand::textSecondary;
    const View text = Text(change.text).color(Brand::textBody).lineLimit(1, Truncation::middle).tooltip(change.text);
    return HStack(10,
        {
            Text(rawValue(change.kind)).color(kindColor).width(150, Align::leading),
            AppName(change.app).size(13).medium().lineLimit(1).tooltip(ShownName::cleaned(change.app)),
            when(!change.text.isEmpty(), text),
            Spacer(12),
            Text(change.when).tabular().color(Brand::textSecondary).fixedSize(),
        })
        .size(12)
        .padding(16, 8);
}

View changeRows(std::vector<Change> changes, OpenApp open)
{
    return LazyList(std::move(changes), &Change::id, [open = std::move(open)](const Change& change) {
        // A program without a bundle is known by its path, and has no page.
        const bool hasPage = open && !change.bundleID.isEmpty() && !change.bundleID.startsWith(u"/");
        // std::bind_front would wrap even an empty `open`, and calling the result would throw, so
        // a row without a page gets an empty Action instead.
        return TableRow(changeLine(change), hasPage ? Action(std::bind_front(open, change.bundleID)) : Action());
    });
}

} // namespace

View ReportChanges::body() const
{
    const auto list = [all = rows.value_or(report.changes), limit = limit, open = open](State<bool> expanded) {
        // With a limit of 5, five changes show without a footer; six show as five above "Show all
        // 6 changes".
        const bool folds = limit && all.size() > *limit;
        const auto shownEnd = folds && !*expanded ? all.begin() + qsizetype(*limit) : all.end();
        const QString foldTitle = *expanded ? "Show fewer" : "Show all " + QString::number(all.size()) + " changes";
        return Group({
            changeRows({all.begin(), shownEnd}, open),
            when(folds, TableFooter(foldTitle, [expanded] { expanded.set(!*expanded); })),
        });
    };
    return VStack(Align::leading, 0, {TableHeader(title), withState(false, list)}).outlinedBox(10);
}

} // namespace halvorin
