/*
 * Shows, erases and removes what the application keeps on the Mac. Erasing empties the history
 * while the engine goes on. Uninstalling first stops what could still write, then removes the
 * login item, data folder, caches, bundle and settings, and exits. Whatever could not be removed
 * is named in a last dialog, and the exit waits for its answer.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "engine/Engine.h"

namespace halvorin {

namespace {

/// The data folder, when it is still there afterwards.
std::optional<QString> removeDataFolder(Files& files)
{
    const auto folder = AppDatabase::directory(files);
    // remove() gives something true when it fails, so the path is returned just in that case. No
    // folder at all counts as success.
    return folder && files.remove(*folder) ? std::optional(*folder) : std::nullopt;
}

void removeCaches(const MainBundle& bundle, Files& files)
{
    // Anything but a plain name would reach what belongs to other applications.
    const QString identifier = bundle.infoText("CFBundleIdentifier").value_or(QString());
    // An empty identifier would make the path the caches folder itself, and one such as ".." would
    // lead out of it.
    if (!identifier.isEmpty() && !identifier.startsWith('.') && !identifier.contains('/'))
        files.remove(files.cachesFolder() + '/' + identifier);
}

Dialogs::Alert leftoversAlert(const std::optional<QString>& dataFolder, bool bundleStays)
{
    QStringList paragraphs;
    if (dataFolder)
        paragraphs.append(*dataFolder);
    if (bundleStays)
        paragraphs.append("Halvorin could not move itself to the Trash. Drag it there yourself to finish.");
    return {dataFolder ? "Halvorin could not remove its history" : "Halvorin's history and settings were removed",
        paragraphs.join("\n\n"), {"Show in Finder", "Quit"}};
}

} // namespace

qint64 AppModel::historyFileSize() const
{
    observedHistory();
    return AppDatabase::fileSize(m_platform.files);
}

void AppModel::revealHistoryInFinder()
{
    if (const auto folder = AppDatabase::directory(m_platform.files))
        m_desktop.opener.reveal(MacText(*folder + "/halvorin.sqlite"));
}

bool AppModel::eraseHistory()
{
    // Read before the erase, so that a changed date afterwards shows that the rows went even when
    // erase() reports a failure.
    const auto earlierErase = m_history->read(AppDatabase::erasedAt);
    const bool erased = m_history->erase(now());
    if (m_engine) {
        // The rows can be gone even though wiping their bytes from the file failed.
        if (erased || m_history->read(AppDatabase::erasedAt) != earlierErase)
            m_engine->noteHistoryErased();
        m_platform.notifications.withdrawAll();
    }
    historyEdited();
    return erased;
}

void AppModel::uninstall()
{
    // The timer and observer go first, then the engine, so that none of them starts work on files
    // that are being removed.
    m_refreshTimer.cancel();
    m_reopenObserver.cancel();
    if (m_engine) {
        m_engine->stop();
        m_platform.notifications.withdrawAll();
    }
    // An open window would write its position back into the settings.
    for (const auto kind : allCases<WindowManager::Kind>)
        m_windows.close(kind);

    m_loginItem.setEnabled(false);
    const auto dataFolder = removeDataFolder(m_platform.files);
    removeCaches(m_platform.mainBundle, m_platform.files);
    // A true result is a failure: the bundle is still where it was.
    const bool bundleStays = bool(m_desktop.trash.moveMainBundle());
    m_platform.defaults.removeAll();
    // With nothing left behind there is nothing to tell, so no dialog appears.
    if (!dataFolder && !bundleStays)
        return m_desktop.lifecycle.exit(0);

    // When both the data folder and the bundle remain, the button shows the data folder, and the
    // text asks for the bundle to be dragged to the Trash.
    const auto leftover = dataFolder ? dataFolder : m_platform.mainBundle.path();
    m_desktop.dialogs.showAlert(leftoversAlert(dataFolder, bundleStays), m_lifetime.guard([this, leftover](int button) {
        // Button 0 is "Show in Finder". Either button ends the application, but the folder has to
        // be revealed before that.
        if (button == 0 && leftover)
            m_desktop.opener.reveal(MacText(*leftover));
        m_desktop.lifecycle.exit(0);
    }));
}

} // namespace halvorin
