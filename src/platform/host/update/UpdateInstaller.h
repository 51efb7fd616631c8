#pragma once

#include "platform/Ed25519.h"
#include "platform/MainBundle.h"
#include "platform/host/Executable.h"
#include "platform/host/update/BundleArchive.h"
#include "platform/host/update/Release.h"

namespace halvorin {

/// The side of an update that touches files. A download waits in the caches folder, still packed, and is verified again
/// when it is installed. A copy may be used on any thread.
class UpdateInstaller {
public:
    /// A sentence for the user; nothing after a success.
    using Failure = std::optional<QString>;

    UpdateInstaller(Files& files, const Ed25519& ed25519, const MainBundle& bundle, Executable executable);

    /// Why no update can be installed where the application is.
    Failure checkPlace() const;
    /// Keeps the archive, if it is that release of this application.
    Failure keep(const Release& release, const QByteArray& packed) const;
    /// Swaps the bundle for the kept release in one step, or leaves it as it was. Either way the download is used up.
    Failure install(const Release& release) const;

private:
    Expected<BundleArchive, QString> verify(const Release& release, const QByteArray& packed) const;
    QString downloadPath() const;

    Files& m_files;
    const Ed25519& m_ed25519;
    QByteArray m_publicKey;
    QString m_identifier;
    Executable m_executable;
};

} // namespace halvorin
