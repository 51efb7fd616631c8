/*
 * Turns a bundle folder into a signed archive and a feed that describes it. The archive is packed
 * and signed in memory, and the feed is parsed back, before the first write, so a failure up to
 * there leaves the output folder untouched. Errors reach `main` as exceptions, which it prints
 * before exiting with 1.
 */
#include "platform/host/HostFiles.h"
#include "platform/host/update/BundleArchive.h"
#include "platform/host/update/Release.h"
#include "sign/SigningKey.h"

#include <QDir>

#include <iostream>

namespace {

using namespace halvorin;

constexpr auto usage =
    "usage: halvorin-release KEY BUNDLE FOLDER\n"
    "Packs and signs BUNDLE, and writes its archive and feed.json into FOLDER, to be served side by\n"
    "side over HTTPS. KEY is made by `halvorin-sign new`.\n";

void publish(const SigningKey& key, const QString& bundle, const QDir& folder)
{
    const auto archive = BundleArchive::ofFolder(HostFiles::ofThisMachine(), QDir(bundle).absolutePath());
    if (!archive)
        throw std::system_error(archive.error(), bundle.toStdString());

    Release release = {archive->infoText(Release::versionKey), archive->infoText(Release::displayVersionKey)};
    const QString archiveName = "Halvorin-" + release.version + ".update";
    const QByteArray packed = archive->encode();
    release.archive = archiveName;
    // `sign` returns base64, while the release takes the raw signature bytes, hence the decoding.
    release.signature = QByteArray::fromBase64(key.sign(release.signedMessage(packed)));
    if (!Release::fromFeed(release.feed()))
        throw std::runtime_error(bundle.toStdString() + ": its Info.plist gives no usable version");

    // The feed comes last, so that it never names an archive that is not there.
    folder.mkpath(".");
    writeWholeFile(folder.filePath(archiveName), packed);
    writeWholeFile(folder.filePath("feed.json"), release.feed());
}

} // namespace

int main(int argc, char** argv)
{
    // The program name counts too, so three arguments make 4; any other number exits with 2.
    if (argc != 4) {
        std::cerr << usage;
        return 2;
    }
    try {
        publish(SigningKey::load(argv[1]), argv[2], QDir(argv[3]));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "halvorin-release: " << error.what() << '\n';
        return 1;
    }
}
