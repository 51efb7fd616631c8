/*
 * Lists the alert types with their switches, the Monday notification, the alerts marked as fine
 * and the silenced remote-control apps. A flip is kept in a member and also passed on to the model
 * or its preferences; the switches show the member's value and fall back on the preference. The
 * two lists are read from the model each time body() runs, and their buttons change the model, not
 * the list.
 */
#include "ui/settings/AlertSettings.h"

#include "app/AppModel.h"
#include "insights/Wording.h"
#include "ui/kit/Kit.h"
#include "ui/settings/SettingsRow.h"

#include <span>

namespace halvorin {

namespace {

constexpr size_t fineAlertsShown = 3;

constexpr auto typesFooter =
    "Halvorin only notifies you about these changes. One that is switched off is still recorded and shown in the "
    "weekly report, without a notification.\n\n"
    "Limits to know about: Halvorin may miss an app that adds itself to System Settings › Login Items without "
    "installing a background item. It recognises remote control only from well-known remote-control apps.";

QString titleOf(AlertType type)
{
    switch (type) {
    case AlertType::permission: return "An app gets sensitive access";
    case AlertType::agent: return "An AI agent gets control of an app";
    case AlertType::keyboard: return "A new app reads your keystrokes";
    case AlertType::remote: return "Someone controls your Mac remotely";
    case AlertType::mic: return "Mic or camera used while locked";
    case AlertType::network: return "An app reaches a new address in the background";
    case AlertType::startup: return "An app sets itself to start at login";
    case AlertType::sleeper: return "An app unused for 30 days becomes active";
    }
    Q_UNREACHABLE();
}

} // namespace

View AlertSettings::body()
{
    const FormSection types{.rows = {forEach(allCases<AlertType>, std::bind_front(&AlertSettings::typeRow, this))},
        .footer = Footnote(typesFooter)};
    return Form({types, weeklyReportSection(), fineSection(), silencedSection()}).accessibilityStatus(*m_outcome);
}

View AlertSettings::typeRow(AlertType type)
{
    const View label = Label(titleOf(type), Brand::symbol(type));
    // This type gets a note instead of a switch, so its stored preference is neither read nor
    // changed here.
    if (type == AlertType::network)
        return LabeledValue(label, "Not available in this version");

    // m_switches holds only the types flipped here. Once `mic` is switched off it has an entry for
    // `mic` alone, and the other types still come from the preferences.
    const bool isOn = m_switches->contains(type) ? m_switches->at(type) : m_model.preferences().alertEnabled(type);
    const auto flip = [this, type](bool on) {
        auto switches = *m_switches;
        switches[type] = on;
        m_switches.set(std::move(switches));
        m_model.setAlertEnabled(on, type);
    };
    // The switch carries the title itself, so the visible label is hidden from assistive
    // technology, which could otherwise read it twice.
    return LabeledContent(label.accessibilityHidden(), Switch{titleOf(type), isOn, flip});
}

View AlertSettings::weeklyReportSection()
{
    const QString title = "Tell me on Monday when the weekly report is ready";
    const bool isOn = m_reportNotification->value_or(m_model.preferences().reportNotification());
    const auto flip = [this](bool on) {
        m_reportNotification.set(on);
        m_model.preferences().setReportNotification(on);
    };
    return FormSection{.rows = {LabeledContent(Text(title).accessibilityHidden(), Switch{title, isOn, flip})}};
}

View AlertSettings::fineSection()
{
    const std::vector<AlertRecord> alerts = m_model.fineAlerts();
    // A span's first() must not be asked for more than there is, hence the min. It takes the front
    // of the list, so the name holds only if the model gives the newest alerts first.
    const auto newest = std::span(alerts).first(std::min(alerts.size(), fineAlertsShown));
    const View nothingYet = Text("Nothing yet. Alerts you mark as fine are listed here.").color(Brand::textSecondary);
    const SettingsRow showAll{QString::number(alerts.size()) + " alerts marked as fine", {},
        Button(
            "Show all…", SecondaryButtonStyle{}, [this] { m_model.openReport(AppModel::ReportTarget::Kind::alerts); })};
    // With no alerts the note stands alone; 3 give three rows; 5 give three rows and "5 alerts
    // marked as fine". That last row needs at least 4 alerts, so its plural is always right.
    return FormSection{.header = "Marked as fine",
        .rows = {when(alerts.empty(), nothingYet), forEach(newest, std::bind_front(&AlertSettings::fineRow, this)),
            when(alerts.size() > newest.size(), showAll)}};
}

View AlertSettings::fineRow(const AlertRecord& alert)
{
    const NamedSentence title = alert.shownTitle();
    const View label = VStack(Align::leading, 1,
        {NamedText(title).tooltip(title.text()), Footnote(m_model.fmt().weekdayAndDate(alert.created))});
    // The record is captured by copy, as the list it comes from ends with fineSection(). These
    // buttons all have the same words, so the title goes along as a hint.
    const View review = Button("Review again", SecondaryButtonStyle{}, [this, alert] { m_model.reopenAlert(alert); });
    return LabeledContent(label.lineLimit(1), review.accessibilityHint(title.text())).key(alert.id.value_or(0));
}

View AlertSettings::silencedSection()
{
    const View rows = forEach(m_model.quietRemoteEntries(), [this](const QuietRemote& app) {
        const auto alertAgain = [this, app] {
            // The row goes with its button, and the focus moves on to what follows it.
            m_outcome.set(Wording::remoteSessions(ShownName::isolated(app.name), false));
            m_model.setRemoteQuiet(false, app.bundleID);
        };
        const View row = SettingsRow{ShownName::isolated(app.name), "Remote sessions in it do not alert.",
            Button("Alert me again", SecondaryButtonStyle{}, alertAgain)};
        return row.key(app.bundleID.key());
    });
    // Unlike the section for fine alerts, which has a note for the empty case, this one is left
    // out when it has no rows.
    return when(!rows.isEmpty(), FormSection{.header = "Remote-control apps you silenced", .rows = {rows}});
}

} // namespace halvorin
