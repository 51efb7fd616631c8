/*
 * Takes a packed release from the download to the place of the running bundle, in two steps that
 * may lie far apart. `keep` verifies the bytes and writes them to `downloadPath`; `install` reads
 * them back, verifies them anew, since the file may have changed in between, and swaps the
 * bundles. That file is all that links the steps, so both must be given the same release.
 */
#include "platform/host/update/UpdateInstaller.h"

#include "platform/PropertyListFile.h"
#include "platform/UpdateFramework.h"
#include "platform/host/HostFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>

#include <cstdio>

namespace halvorin {

namespace {

constexpr auto identifierKey = "CFBundleIdentifier";

// No error gives no failure, so a caller can return the result directly, whatever the outcome.
UpdateInstaller::Failure failure(const QString& sentence, std::error_code error)
{
    return error ? std::optional(sentence + ": " + QString::fromStdString(error.message()) + '.') : std::nullopt;
}

/// The user may have put another version in place while this one runs.
QString versionOnDisk(const Files& machine, const QString& bundle)
{
    const auto info = readBundleInfo(machine, bundle);
    // An unreadable bundle gives an empty text, which is no version, and `install` then refuses to
    // go on.
    return info ? info->text(Release::versionKey).value_or("") : QString();
}

std::error_code swapIn(const BundleArchive& archive, Files& machine, const QString& bundle)
{
    // Beside the bundle, since only a rename within one file system is a single step. The old bundle ends up in it.
    const QTemporaryDir staging(QFileInfo(bundle).path() + "/.halvorin-update-XXXXXX");
    if (!staging.isValid())
        return lastSystemError();
    const QString staged = staging.filePath("bundle");
    if (const auto error = archive.unpack(machine, staged))
        return error;
    // The exchange needs both folders to exist, and at no moment is the bundle's path empty.
    // `staging` deletes its content on return: the old bundle after a success, the unpacked new
    // one after a failure.
    if (::renameat2(AT_FDCWD, staged.toUtf8(), AT_FDCWD, bundle.toUtf8(), RENAME_EXCHANGE) != 0)
        return lastSystemError();
    return {};
}

} // namespace

UpdateInstaller::UpdateInstaller(Files& files, const Ed25519& ed25519, const MainBundle& bundle, Executable executable)
    : m_files(files)
    , m_ed25519(ed25519)
    , m_publicKey(QByteArray::fromBase64(bundle.infoText(UpdateFramework::publicKeyKey).value_or("").toLatin1()))
    , m_identifier(bundle.infoText(identifierKey).value_or(""))
    , m_executable(std::move(executable))
{
}

QString UpdateInstaller::downloadPath() const
{
    return m_files.cachesFolder() + '/' + m_identifier + "/Halvorin.update";
}

UpdateInstaller::Failure UpdateInstaller::checkPlace() const
{
    // The staging folder is made in the parent, and moving a folder to another parent needs write
    // permission on the folder itself too.
    const auto bundle = m_executable.bundle();
    if (bundle && QFileInfo(*bundle).isWritable() && QFileInfo(QFileInfo(*bundle).path()).isWritable())
        return std::nullopt;
    return "Halvorin cannot be replaced where it is. Move it to your Applications folder.";
}

Expected<BundleArchive, QString> UpdateInstaller::verify(const Release& release, const QByteArray& packed) const
{
    // Comes first, so that only bytes signed for this release are uncompressed and parsed.
    if (!m_ed25519.isValid(release.signature, release.signedMessage(packed), m_publicKey))
        return QString("The download does not match its signature.");

    auto archive = BundleArchive::decode(packed);
    if (!archive)
        return QString("The download is not a valid archive.");
    // The last three names are the program's path inside the bundle, such as
    // "Contents/MacOS/Halvorin". The new bundle must have an executable file there as well.
    const auto program = archive->files.find(m_executable.path.section('/', -3));
    if (program == archive->files.end() || !program->second.executable
        || archive->infoText(identifierKey) != m_identifier
        || archive->infoText(Release::versionKey) != release.version)
        return QString("The download is not the announced version of Halvorin.");
    return std::move(*archive);
}

UpdateInstaller::Failure UpdateInstaller::keep(const Release& release, const QByteArray& packed) const
{
    if (const auto archive = verify(release, packed); !archive)
        return archive.error();
    std::error_code error = m_files.createFolder(downloadPath().section('/', 0, -2), 0700);
    if (!error)
        error = m_files.writeAtomically(downloadPath(), packed, 0600);
    return failure("The download could not be saved", error);
}

UpdateInstaller::Failure UpdateInstaller::install(const Release& release) const
{
    const auto packed = m_files.read(downloadPath(), BundleArchive::sizeLimit);
    // Removed before it is judged, so a download that fails is not tried again. The bytes are
    // already in memory.
    m_files.remove(downloadPath());
    if (!packed)
        return failure("The download could not be read", packed.error());
    const auto archive = verify(release, *packed);
    if (!archive)
        return archive.error();

    // The bundle may lie outside the Mac folder.
    HostFiles machine = HostFiles::ofThisMachine();
    // The version on disk counts here, not the running one: if 46 was put in place while 45 runs,
    // a waiting 46 is refused.
    const auto bundle = m_executable.bundle();
    if (!bundle || !release.isNewerThan(versionOnDisk(machine, *bundle)))
        return "Halvorin was moved or replaced while it was running.";
    return failure("The new version could not be put in place", swapIn(*archive, machine, *bundle));
}

} // namespace halvorin
