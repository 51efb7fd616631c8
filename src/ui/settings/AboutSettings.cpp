/*
 * Builds the About tab as a form of three sections, with the uninstall dialog and the licences
 * sheet laid over it. The buttons that open these only raise an observed flag; body() reads it and
 * adds the overlay, and dismissing lowers it again. Updating, sending feedback and uninstalling
 * are left to the model and its updater.
 */
#include "ui/settings/AboutSettings.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/settings/Acknowledgements.h"
#include "ui/settings/SettingsRow.h"

namespace halvorin {

namespace {

// The same software is named in the fallback text of Acknowledgements::loadText(), so a change of
// libraries touches both.
constexpr auto openSourceCaption = "Halvorin uses SQLite for storage, libsodium to verify updates, and Qt, Bootstrap "
                                   "Icons, Inter, JetBrains Mono and Noto for its windows.";

constexpr auto uninstallMessage =
    "This removes the login item, deletes all history and settings, and moves Halvorin to the Trash. macOS keeps "
    "Halvorin listed under Full Disk Access and Notifications in System Settings until you remove it there.";

} // namespace

View AboutSettings::body()
{
    const FormSection version{.rows = {LabeledValue(Text("Version"), m_model.versionString()), updatesRow()}};
    // The sheet is passed as a function, so it need not be built while its flag is down; the
    // dialog is built each time.
    return Form({version, supportSection(), uninstallSection()})
        .overlay(when(*m_confirmUninstall, uninstallDialog()))
        .overlay(when(*m_showLicences, [this] { return licences(); }));
}

View AboutSettings::updatesRow()
{
    Updater& updater = m_model.updater();
    // A ready version wins over "Check now", and without a configured updater there is no button
    // at all. The buttons hold a reference to the updater, which must outlive them.
    if (const auto& version = updater.readyVersion()) {
        return SettingsRow{"Version " + *version + " is ready", "It installs when Halvorin quits.",
            Button("Restart to update", SecondaryButtonStyle{}, [&updater] { updater.installNow(); })};
    }
    if (updater.isConfigured()) {
        return SettingsRow{"Updates", "Downloaded automatically, installed when Halvorin quits.",
            Button("Check now", SecondaryButtonStyle{}, [&updater] { updater.checkNow(); })};
    }
    return Text("Updates are switched off in this test build.").color(Brand::textSecondary);
}

View AboutSettings::supportSection()
{
    const auto copy = [this] {
        m_model.desktop().pasteboard.setText(m_model.technicalDetails());
        // Turns the button's label below into "Copied", which it stays for as long as this object
        // lives.
        m_copied.set(true);
    };
    const SettingsRow diagnostics{"Diagnostics", "Versions and what is working. No app names or history.",
        Button(*m_copied ? "Copied" : "Copy diagnostics", SecondaryButtonStyle{}, copy)};
    const SettingsRow feedback{"Feedback",
        "Opens an email to " + m_model.feedbackAddress()
            + " in your mail app, with the details above. You see everything before it is sent.",
        Button("Send feedback…", SecondaryButtonStyle{}, [this] { m_model.sendFeedback(); })};
    const SettingsRow openSource{"Open-source software", openSourceCaption,
        Button("Acknowledgements…", SecondaryButtonStyle{}, [this] { m_showLicences.set(true); })};
    return FormSection{.rows = {diagnostics, feedback, openSource}};
}

View AboutSettings::uninstallSection()
{
    // This button only asks; the model's uninstall() is not called before `confirm` in
    // uninstallDialog().
    const SettingsRow uninstall{"Uninstall", "Removes Halvorin, its login item and all history.",
        Button("Uninstall Halvorin…", DestructiveButtonStyle{}, [this] { m_confirmUninstall.set(true); })};
    const View origin =
        Footnote("Halvorin is made in Europe. An independent app for macOS, not affiliated with Apple.");
    return FormSection{.rows = {uninstall}, .footer = origin.padding({.top = 8})};
}

View AboutSettings::uninstallDialog()
{
    return ConfirmationDialog{.title = "Uninstall Halvorin?",
        .message = uninstallMessage,
        .confirmTitle = "Uninstall",
        .confirm = [this] { m_model.uninstall(); },
        .dismiss = [this] { m_confirmUninstall.set(false); }};
}

View AboutSettings::licences()
{
    return Acknowledgements{m_model.platform().mainBundle, [this] { m_showLicences.set(false); }};
}

} // namespace halvorin
