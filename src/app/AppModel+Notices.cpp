/*
 * Turns the state of the engine, history, settings and system into the sentences that the tray
 * shows. failureNotices() tells what is not being watched or saved at present, and adviceNotices()
 * what happened earlier or what the user may want to change. Both are worked out afresh at each
 * call and store nothing. A notice that can be dismissed carries a key, which dismissNotice() uses
 * to clear the state behind it.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "engine/Engine.h"

namespace halvorin {

namespace {

using Notice = TrayState::Notice;
using enum Notice::Action;

// Each key must stand both in the notice and in dismissNotice(). One that is missing there would
// leave its notice in place after a click.
constexpr auto gapKey = "gap";
constexpr auto unsavedKey = "unsaved";
constexpr auto damagedKey = "damaged";

QString needsUpdate(const QString& problem)
{
    return problem + " An update to Halvorin is needed; there is nothing to change on your side.";
}

Notice couldNotRead(const QString& what)
{
    return {"Halvorin could not read " + what + " just now. It keeps trying."};
}

Notice permissionsNotice(TCCError error)
{
    // A missing database and a failed read share the general sentence below, since the user can do
    // nothing about either. The other two cases have their own text, and just the unreadable one
    // offers the setup.
    switch (error) {
    case TCCError::unreadable:
        return {"Permissions are not watched yet. Halvorin needs Full Disk Access. Already switched on? Restart "
                "Halvorin, so macOS applies it.",
            setup};
    case TCCError::unsupportedSchema:
        return {
            needsUpdate("Halvorin cannot read permissions on this macOS version yet. Everything else still works.")};
    case TCCError::missing:
    case TCCError::failed: break;
    }
    return couldNotRead("the list of app permissions");
}

Notice sensorsNotice(const Engine& engine)
{
    // A line that once arrived shows that this macOS version can be read, so the stream has broken
    // off. Without one, the version is taken to be the cause.
    if (engine.lastSensorLine())
        return {"Camera, microphone and screen use has stopped arriving from macOS. Halvorin keeps trying."};
    return {needsUpdate("Camera, microphone and screen use cannot be read on this macOS version.")};
}

Notice gapNotice(const Engine::Gap& gap, Date now, const Fmt& fmt)
{
    return {"Halvorin stopped unexpectedly and was not running from " + fmt.dayLabel(gap.from, now) + " to "
            + fmt.dayLabel(gap.to, now) + ".",
        dismiss, gapKey};
}

/// How one of Halvorin's own files is called in a sentence.
QString ownFileName(const QString& path)
{
    // The first match wins. The folder is part of this test because the downloaded catalogue may
    // be a JSON file as well, and "ai-catalog.json" elsewhere has to get past it to the test for
    // the catalogue.
    if (path.endsWith(".json") && path.contains("/Preferences/"))
        return "its settings file";
    if (path.endsWith("/Halvorin"))
        return "its data folder";
    // The match is case-sensitive and not tied to the end, so "halvorin-v5.sqlite" and its "-wal"
    // file both count as the history.
    if (path.contains("halvorin") && path.contains(".sqlite"))
        return "its history";
    if (path.contains("ai-catalog"))
        return "its downloaded catalogue";
    if (path.endsWith(".lock"))
        return "its lock file";
    if (path.endsWith(".desktop"))
        return "its login item";
    return "one of its files";
}

/// As the user finds it: below the home folder from "~".
QString shownPath(const QString& path, const QString& home)
{
    // The slash keeps a neighbour apart: with the home folder "/Users/me", "/Users/me/Library"
    // becomes "~/Library", but "/Users/megan" stays as it is.
    return path.startsWith(home + '/') ? '~' + path.mid(home.size()) : path;
}

} // namespace

// Gives the part of a notice that tells the cause of a failed save and what helps. `file` is the
// word for the file in the sentence, such as "history", and `path` is where it belongs.
QString AppModel::failureText(std::optional<WriteFailure> failure, const QString& file, const QString& path) const
{
    const QString home = m_platform.files.home();
    // Drops the last part of the path: "/Users/me/Library/a.sqlite" gives "/Users/me/Library",
    // shown as "~/Library".
    const QString folder = shownPath(path.section('/', 0, -2), home);
    // No recorded failure is treated like an unknown one, so there is a sentence in either case.
    switch (failure.value_or(WriteFailure::other)) {
    case WriteFailure::readOnly:
        return "Its " + file + " file can only be read. Halvorin saves again once it may write there.";
    case WriteFailure::notPermitted:
        return "It may not write in " + folder + ", which holds its " + file
            + " file. Give your account Read & Write access to that folder in its Get Info window.";
    case WriteFailure::noSpace: return "Check that your disk has free space.";
    case WriteFailure::diskError:
        return "The disk that holds its " + file
            + " file reports an error. Check the disk with First Aid in Disk "
              "Utility.";
    case WriteFailure::readError:
        return "The disk reports an error when it reads its " + file
            + " file. Check the disk with First Aid in Disk Utility.";
    case WriteFailure::inUse: return "Another program holds its " + file + " file. Halvorin waits until it lets go.";
    case WriteFailure::notOwnFile:
        // A link at a folder further up is named, since the user could not guess it from the
        // file's place. When none is found, the obstacle is at the file itself.
        if (const auto link = m_platform.files.linkOnTheWay(path)) {
            return "A link stands at " + shownPath(*link, home) + ", on the way to its " + file
                + " file, so Halvorin writes nothing there until that is a folder again.";
        }
        return "A link, or something else that is not Halvorin's own, stands where its " + file + " file belongs.";
    case WriteFailure::newerVersion: return "A newer version of Halvorin wrote its " + file + ".";
    case WriteFailure::moved:
        return "Its " + file + " file was moved away from " + folder
            + ", or the disk that holds it was removed. Halvorin keeps what it sees until the file is back there.";
    case WriteFailure::other: break;
    }
    return "The system answers with an error that Halvorin does not know; its log names it.";
}

namespace {

qint64 switchedOffTypes(const Preferences& preferences)
{
    // The network type is left out, so switching it off does not bring up the notice about
    // switched-off types.
    return std::ranges::count_if(allCases<AlertType>,
        [&](AlertType type) { return type != AlertType::network && !preferences.alertEnabled(type); });
}

} // namespace

QString AppModel::historyFailureText(std::optional<WriteFailure> failure) const
{
    // A history kept beside a newer one has another path, and the texts that name a folder must
    // name the one in use.
    return failureText(failure, "history",
        AppDatabase::historyPath(m_platform.files.applicationSupportFolder() + "/Halvorin",
            m_history->keepsNewerHistory() ? AppDatabase::HistoryFile::beside : AppDatabase::HistoryFile::usual));
}

QString AppModel::historyOpenFailureText() const
{
    return historyFailureText(m_history->openFailure());
}

std::vector<Notice> AppModel::failureNotices(bool historyIsUnreadable) const
{
    // Without an open history nothing can be watched, so this one notice stands for all others and
    // the engine is not asked.
    if (!*m_history) {
        return {
            {"Halvorin could not open or replace its history file, so it is not watching. " + historyOpenFailureText(),
                settings}};
    }

    std::vector<Notice> notices;
    if (m_engine) {
        // The notices within this block depend on a running engine. Their order here is the order
        // in the returned list.
        if (const auto error = permissionsProblem())
            notices.push_back(permissionsNotice(*error));
        // The answer has three values. False means that the engine gave the stream up, while an
        // empty one means that it does not know yet. The test after this one asks for the empty
        // answer, so the two notices do not appear together. It also waits for the first tick, so
        // that a normal start does not show it.
        if (m_engine->sensorsWorking() == false)
            notices.push_back(sensorsNotice(*m_engine));
        // The engine waits ten minutes before it gives the stream up, which is too long to call quiet.
        if (!m_engine->sensorsWorking() && m_tickCount > 0)
            notices.push_back({"Halvorin is still waiting for macOS to report camera, microphone and screen use."});
        if (cannotSave())
            notices.push_back({"Halvorin cannot save its history. " + historyFailureText(m_engine->storageFailure())});
        // A source counts as blind by the judgement of m_stalls, so the decision when a failed
        // read is worth a notice is not made here.
        if (m_stalls.isBlind(Source::startup, *m_engine))
            notices.push_back(couldNotRead("which items start at login"));
        if (m_stalls.isBlind(Source::keyboard, *m_engine))
            notices.push_back(couldNotRead("which apps listen to the keyboard"));
    }
    // The caller passes this in, because a failed read of the history shows where it is read and
    // not in the engine.
    if (historyIsUnreadable)
        notices.push_back(couldNotRead("its history"));
    return notices;
}

std::optional<Notice> AppModel::settingsNotice() const
{
    // The failure stays with the settings until they are asked again, so this notice has no key
    // and cannot be dismissed.
    if (const auto failure = m_platform.defaults.saveFailure())
        return Notice{
            "Halvorin cannot save its settings. " + failureText(failure, "settings", m_platform.defaults.path())};
    return std::nullopt;
}

std::vector<Notice> AppModel::adviceNotices(Date now, const Fmt& fmt) const
{
    std::vector<Notice> notices;
    if (m_engine && m_engine->gap())
        notices.push_back(gapNotice(*m_engine->gap(), now, fmt));
    if (m_engine && m_engine->unsaved()) {
        // The period is that of observations which never reached the history. It differs from a
        // gap, in which nothing was watched at all.
        const auto [from, to] = *m_engine->unsaved();
        notices.push_back({"Halvorin could not save what it saw from " + fmt.dayLabel(from, now) + " to "
                + fmt.dayLabel(to, now) + ", so alerts of that time may be missing.",
            dismiss, unsavedKey});
    }
    // This notice has no action and no key: it stays for as long as the newer history is kept
    // beside this one.
    if (m_history->keepsNewerHistory()) {
        notices.push_back({"A newer version of Halvorin wrote the history on this Mac. It is kept as it was, and this "
                           "version keeps a history of its own beside it."});
    }
    // One notice for each thing set aside, with a name for the file that the user understands in
    // place of its path.
    for (const SetAside& found : m_platform.files.setAside()) {
        notices.push_back({"Halvorin found " + found.found + " where " + ownFileName(found.path)
            + " belongs. It set that aside, untouched, and goes on with a new one."});
    }
    if (auto notice = settingsNotice())
        notices.push_back(std::move(*notice));
    if (m_history->wasReplaced()) {
        notices.push_back(
            {"Halvorin's history file was damaged. It was set aside and a new history started.", dismiss, damagedKey});
    }
    // Opening at login and notifications matter once something is being watched, so without an
    // engine neither is mentioned.
    if (m_engine) {
        // The place comes before the login item, and just one of the two is shown: outside the
        // Applications folder, switching the login item on would not help.
        if (!isInApplicationsFolder(m_platform.mainBundle.path(), m_platform.files.home())) {
            notices.push_back({"Halvorin is not in your Applications folder, so it will not open at login or update "
                               "itself. Quit it, drag it to Applications and open it from there."});
        } else if (!m_loginItem.isEnabled()) {
            notices.push_back(
                {"Halvorin does not open at login, so it stops watching when your Mac restarts.", settings});
        }
        // Until the system has answered whether notifications are allowed, nothing is said, so
        // that a start does not claim they are off.
        if (notificationsKnown() && !notificationsAllowed())
            notices.push_back({"Notifications are off, so alerts only show here.", notifications});
    }
    // Zero gives no notice. One reads "1 alert type is switched off." and more take the plural.
    if (const qint64 count = switchedOffTypes(m_preferences))
        notices.push_back({counted(count, "alert type is", "alert types are") + " switched off.", settings});
    return notices;
}

void AppModel::dismissNotice(const QString& key)
{
    // A gap and an unsaved period are kept by the engine, a replaced history by the history
    // itself. An unknown key, or one of the engine's without an engine, clears nothing.
    if (key == gapKey && m_engine)
        m_engine->dismissGap();
    else if (key == unsavedKey && m_engine)
        m_engine->dismissUnsaved();
    else if (key == damagedKey)
        m_history->acknowledgeReplacement();
    // The notices are derived from that state, so they have to be worked out again before the
    // dismissed one goes away.
    refresh();
}

} // namespace halvorin
