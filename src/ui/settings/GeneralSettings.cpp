/*
 * Builds the settings tab from the model whenever body() runs: the login section, a row for each
 * source and the quit button. The rows show what the model answers at that moment and keep no
 * copy, and a press or a flip goes back to the model. When the form appears, readAgain() has the
 * model bring those answers up to date.
 */
#include "ui/settings/GeneralSettings.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/settings/SettingsRow.h"

namespace halvorin {

namespace {

View sourceRow(const SourceStatus& source)
{
    const auto row = [&source](const QString& symbol, Color symbolColor, Color detailColor) {
        // A source that stops or starts working while the window is open is heard, and Tab reaches each to read it.
        const View row =
            LabeledValue(Label(source.label, symbol, symbolColor), source.detail, detailColor).accessibilityLive();
        return ReadableBlock(row, 4).key(source.id());
    };
    // source.working has three states: absent gives the dotted circle, true the check mark, false
    // the warning. Absence must be tested first, as the next test dereferences the optional.
    if (!source.working)
        return row("circle.dotted", Brand::textSecondary, Brand::textSecondary);
    if (*source.working)
        return row("checkmark.circle.fill", Brand::accent, Brand::textSecondary);
    return row("exclamationmark.triangle.fill", Brand::warn, Brand::warnText);
}

} // namespace

View GeneralSettings::body()
{
    const FormSection sources{.header = "What Halvorin can read",
        .rows = {forEach(m_model.sources(), sourceRow)},
        .footer = Footnote(m_model.watchingSinceText())};
    const SettingsRow quit{"Stop watching", "Halvorin opens again at login if that is on.",
        Button("Quit Halvorin", SecondaryButtonStyle{}, [this] { m_model.quit(); })};
    return Form({loginSection(), sources, FormSection{.rows = {quit}}}).onAppear([this] { readAgain(); });
}

View GeneralSettings::loginSection()
{
    LoginItem& item = m_model.loginItem();
    const QString title = "Open Halvorin at login";
    const Switch opensAtLogin{title, item.isEnabled(), [&item](bool on) { item.setEnabled(on); }};
    const SettingsRow approval{"Switched off in System Settings",
        "macOS will not open Halvorin at login until you allow it under Login Items.",
        Button("Open Login Items…", SecondaryButtonStyle{},
            [this] { m_model.desktop().loginItemService.openSystemSettings(); })};
    const SettingsRow setup{"Permissions and notifications", {}, Button("Open setup…", SecondaryButtonStyle{}, [this] {
                                m_model.windows().open(WindowManager::Kind::onboarding);
                            })};
    // The switch carries the same title, so the visible text is hidden from accessibility and the
    // title is not read twice.
    return FormSection{.rows = {LabeledContent(Text(title).accessibilityHidden(), opensAtLogin),
                           when(item.needsApproval(), approval), when(item.errorText(), Footnote), setup}};
}

void GeneralSettings::readAgain()
{
    // The approval row sends the user to System Settings, where the login item can change without
    // this tab hearing of it, so it is read again here.
    m_model.loginItem().refresh();
    m_model.refresh();
    m_model.updateNotificationStatus();
}

} // namespace halvorin
