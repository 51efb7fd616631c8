/*
 * Shows one alert as a row that unfolds. The header is a button that calls the row's toggle;
 * whether the row is open is decided by its owner through isOpen, and the details are added below
 * the header while it is. What the row says comes from the alert record and, where there is one,
 * from an optional context with the cause, the app's facts and the steps to take. The buttons
 * change nothing here: they pass the alert on to the report's actions.
 */
#include "ui/report/ReportAlertRow.h"

#include "insights/Wording.h"
#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

// Shared by the row and statusText, so that both use the same word.
const QString resolvedText = QStringLiteral("Resolved");

QString stateText(AlertState state)
{
    // Without a default case a compiler can warn when a new state has no text here. Reaching the
    // end of the function is undefined behaviour, so the state must be one of the enumerators.
    switch (state) {
    case AlertState::new_: return "To review";
    case AlertState::reviewed: return "Reviewed";
    case AlertState::fine: return "Marked as fine";
    case AlertState::muted: return "Not notified";
    }
    Q_UNREACHABLE();
}

View settledLabel(const QString& text)
{
    return HStack(5, {Symbol("checkmark").size(11).bold().color(Brand::okText), Text(text)});
}

View statusLabel(const ReportAlertRow& row)
{
    // A resolved cause outranks the alert's own state, so even an alert still to review reads as
    // settled here. Just the part before the first dot is kept, as the details show the full
    // status: "Fixed · today" becomes "Fixed". A status without a dot stays whole.
    if (row.context && row.context->isResolved)
        return settledLabel(row.context->status.value_or(resolvedText).section(" · ", 0, 0));
    const AlertState state = row.alert.alertState();
    if (state == AlertState::fine)
        return settledLabel(stateText(state));
    const View text = Text(stateText(state));
    return row.alert.isNew() ? text.medium().color(Brand::warnText) : text;
}

View header(const ReportAlertRow& row)
{
    const AlertRecord& alert = row.alert;
    // Decides the warning colours of the subtitle and the tile. It follows the alert's state
    // alone, so a resolved cause does not turn them off.
    const bool waits = alert.isNew();
    const View texts = VStack(Align::leading, 1,
        {
            NamedText(alert.shownTitle()).semibold(),
            StyledText(ReportAlertRow::subtitle(alert, row.fmt))
                .size(12)
                .color(waits ? Brand::warnText : Brand::textSecondary),
        });
    const View label = HStack(12,
        {
            IconTile(ReportAlertRow::symbolName(alert.type), waits ? Brand::warn : Brand::textSecondary,
                waits ? Brand::warnTileFill : Brand::plainFill, 26),
            texts.lineLimit(row.isOpen ? 0 : 1),
            Spacer(8),
            statusLabel(row).size(12).color(Brand::textSecondary).fixedSize(),
            Symbol(row.isOpen ? "chevron.up" : "chevron.down").size(9).bold().color(Brand::textMuted),
        });
    return Button(label.padding(16, 11), HoverStyle{}, row.toggle)
        .accessibilityExpanded(row.isOpen)
        .accessibilityHint(row.isOpen ? "Closes the details" : "Shows details and what you can do");
}

View causeLine(const QString& status, bool isResolved)
{
    return HStack(6, {Symbol(isResolved ? "checkmark.circle" : "clock").size(11).semibold(), Text(status)})
        .medium()
        .color(isResolved ? Brand::okText : Brand::warnText);
}

View factsLine(const AlertContext& context)
{
    // Missing facts go in as empty strings. With none of the three there is nothing to show, and
    // the line is left out.
    const QString facts = Wording::dotted({context.signer.value_or(QString()), context.installed.value_or(QString()),
        context.isRunning ? "Running now" : QString()});
    return when(!facts.isEmpty(), Text(facts).color(Brand::textSecondary));
}

View pathLine(const MacText& path, const ReportActions& actions)
{
    // The name and the tooltip are for reading; the button is bound to the path as it came, since
    // that is what has to be found on disk.
    return HStack(8,
        {
            AppName(path)
                .size(11.5)
                .monospaced()
                .lineLimit(1, Truncation::middle)
                .selectable()
                .tooltip(ShownName::cleaned(path)),
            Button("Show in Finder", LinkButtonStyle{.inset = true}, std::bind_front(actions.reveal, path)).fixedSize(),
        });
}

View buttons(const ReportAlertRow& row)
{
    const AlertRecord& alert = row.alert;
    // std::bind_front stores copies of the action and the alert, so a button does not depend on
    // `row`, which is just a reference here.
    const auto onAlert = [&](const auto& action) { return std::bind_front(action, alert); };
    // The first button calls openSettingsFor under either title, so that action must also cope
    // with an alert that has no settings link. A new alert without a link offers "Mark as
    // reviewed" and "It's fine"; one marked as fine without a link offers "Back to review". "About
    // this app" depends on the bundle identifier alone.
    return HStack(8,
        {
            when(alert.settingsURL || alert.isNew(),
                Button(alert.settingsURL ? "Open System Settings" : "Mark as reviewed", PrimaryButtonStyle{},
                    onAlert(row.actions.openSettingsFor))),
            when(alert.alertState() != AlertState::fine,
                Button("It's fine", SecondaryButtonStyle{}, onAlert(row.actions.markFine))),
            when(!alert.isNew(), Button("Back to review", SecondaryButtonStyle{}, onAlert(row.actions.reopen))),
            when(!alert.bundleID.isEmpty(),
                Button("About this app", LinkButtonStyle{.inset = true}, std::bind_front(row.openApp, alert.bundleID))),
        });
}

View remoteLine(const ReportAlertRow& row, bool quiet)
{
    const QString app = ShownName::isolated(row.alert.appName);
    const QString text = quiet ? Wording::remoteSessions(app, true) + ", because you chose that."
                               : "Every session in " + app + " alerts. Use it every day?";
    // The action receives the setting to change to, not the present one: while the app is quiet,
    // "Alert me again" passes false.
    const View button = Button(quiet ? "Alert me again" : "Do not alert for this app", LinkButtonStyle{},
        std::bind_front(row.actions.setRemoteQuiet, row.alert, !quiet));
    // The button keeps the focus under its new name, which screen readers do not read out, so the outcome is said.
    return HStack(8, {Text(text).color(Brand::textSecondary), button.fixedSize()})
        .accessibilityStatus(Wording::remoteSessions(app, quiet));
}

View details(const ReportAlertRow& row)
{
    // Without a context an empty one stands in: its optional lines drop out, and the sentence and
    // the buttons remain.
    const AlertContext context = row.context.value_or(AlertContext());
    const NamedSentence detail = row.alert.shownDetail();
    const View sentence = StyledText({{detail.name, Brand::textPrimary, Weight::semibold, true}, {detail.rest}});
    // The left padding of 54 lines the details up with the header's texts: 16 of padding, 26 of
    // tile and 12 of spacing. The steps go away once the cause is resolved, while its status
    // stays. remoteQuiet has three cases: no value leaves the line out, and both true and false
    // show it, with different words.
    return VStack(Align::leading, 9,
        {
            sentence.size(13).selectable(),
            when(context.status, [&](const QString& status) { return causeLine(status, context.isResolved); }),
            factsLine(context),
            when(context.path, [&](const MacText& path) { return pathLine(path, row.actions); }),
            when(!context.steps.isEmpty() && !context.isResolved, Text(context.steps).selectable()),
            buttons(row).padding({.top = 2}),
            when(context.remoteQuiet, [&](bool quiet) { return remoteLine(row, quiet); }),
        })
        .size(12)
        .color(Brand::textBody)
        .padding({.left = 54, .right = 16, .bottom = 12})
        .fadeIn(Animation::easeOut(0.15));
}

} // namespace

View ReportAlertRow::body() const
{
    const View line = takesFocus ? header(*this).defaultFocus() : header(*this);
    return VStack(Align::leading, 0, {line, when(isOpen, [&] { return details(*this); })})
        .background(alert.isNew() ? Brand::attentionFill : Brand::clear);
}

QString ReportAlertRow::symbolName(const QString& type)
{
    // A record with nothing but its type set is enough to reuse alertType's reading of the string,
    // so callers need no whole alert.
    return Brand::symbol(AlertRecord{.type = type}.alertType());
}

std::vector<TextRun> ReportAlertRow::subtitle(const AlertRecord& alert, const Fmt& fmt)
{
    // The name stays a run of its own, marked as a name, and is not joined into the sentence
    // around it.
    const NamedSentence body = alert.shownBody();
    return {
        {.text = fmt.weekdayAndTime(alert.created) + " · "}, {.text = body.name, .isName = true}, {.text = body.rest}};
}

QString ReportAlertRow::statusText(const AlertRecord& alert)
{
    // Goes by the record's own resolvedAt, as there is no context here, whereas the row's label
    // asks the context. As in the label, being resolved comes before the state.
    return alert.resolvedAt ? resolvedText : stateText(alert.alertState());
}

} // namespace halvorin
