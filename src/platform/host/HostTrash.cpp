/*
 * Moves the bundle that holds the executable to a trash: the one in the Mac folder's home if such
 * a folder is set, otherwise the desktop's, through Qt. An executable outside any bundle gives an
 * error and nothing is moved.
 */
#include "platform/host/HostTrash.h"

#include "platform/host/HostFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace halvorin {

HostTrash::HostTrash(MacFolder folder, Executable executable)
    : m_folder(std::move(folder))
    , m_executable(std::move(executable))
{
}

std::error_code HostTrash::moveMainBundle()
{
    const auto bundle = m_executable.bundle();
    if (!bundle)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (m_folder.isSet())
        return moveIntoMacFolder(*bundle);
    // Qt makes the trash, but not the folder that it belongs in.
    QDir().mkpath(m_folder.applicationSupportFolder());
    return QFile::moveToTrash(*bundle) ? std::error_code() : std::make_error_code(std::errc::operation_not_permitted);
}

std::error_code HostTrash::moveIntoMacFolder(const QString& bundle) const
{
    HostFiles mac(m_folder);
    const QString trash = mac.home() + "/.Trash";
    if (const auto error = mac.createFolder(trash, 0700))
        return error;

    // The bundle may lie outside the Mac folder.
    HostFiles machine = HostFiles::ofThisMachine();
    // `trash` is a Mac path, but `machine` takes native ones, hence the translation.
    const QString stem = mac.nativePath(trash) + '/' + QFileInfo(bundle).completeBaseName();
    std::error_code error = machine.move(bundle, stem + ".app");
    // The move itself tells whether a name is taken: after A.app come A 2.app and A 3.app. Any
    // other error ends the loop and is returned.
    for (int number = 2; error == std::errc::file_exists; ++number)
        error = machine.move(bundle, stem + ' ' + QString::number(number) + ".app");
    return error;
}

} // namespace halvorin
