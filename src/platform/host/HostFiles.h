#pragma once

#include "base/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/host/MacFolder.h"

namespace halvorin {

class HostFiles : public Files {
public:
    explicit HostFiles(MacFolder folder);
    /// By this machine's own paths, for what may lie outside the Mac folder.
    static HostFiles ofThisMachine() { return HostFiles(MacFolder()); }

    QString home() const override { return m_folder.home(); }
    QString applicationSupportFolder() const override { return m_folder.applicationSupportFolder(); }
    QString cachesFolder() const override { return m_folder.cachesFolder(); }

    Expected<FileInfo> info(const QString& path) const override;
    Expected<FileInfo> entryInfo(const QString& path) const override;
    Expected<QStringList> list(const QString& folder) const override;
    Expected<QByteArray> read(const QString& path, qint64 sizeLimit) const override;
    std::error_code checkReadable(const QString& path) const override;
    QString resolvingLinks(const QString& path) const override;
    QString nativePath(const QString& path) const override;
    QString ownNativePath(const QString& path) const override;

    std::error_code writeAtomically(const QString& path, const QByteArray& bytes, int mode) override;
    std::error_code createFolder(const QString& path, int mode) override;
    std::error_code setMode(const QString& path, int mode) override;
    std::error_code move(const QString& from, const QString& to) override;
    std::error_code replace(const QString& from, const QString& to) override;
    std::error_code remove(const QString& path) override;

private:
    /// Empty, which no system call finds, when the path cannot be resolved.
    QByteArray systemName(const QString& path, MacFolder::LastLink lastLink = MacFolder::LastLink::follow) const;
    Expected<FileDescriptor> openRegularFile(const QString& path) const;
    Expected<FileInfo> infoOf(const QString& path, MacFolder::LastLink lastLink) const;
    /// One of Halvorin's own files or folders, reached through no link below the home folder.
    Expected<FileDescriptor> openOwn(const QString& path, int flags) const;
    Expected<FileDescriptor> openParentFolder(const QString& path) const;
    /// Removes `name` in the open folder, a folder with all in it.
    static std::error_code removeIn(const FileDescriptor& folder, const QByteArray& name);

    MacFolder m_folder;
};

} // namespace halvorin
