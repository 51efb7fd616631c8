/*
 * Turns a bundle folder into one compressed block of bytes and back. `ofFolder` reads the files
 * into the map, `encode` writes each as a CBOR array of path, executable flag and content, and
 * `decode` rebuilds the map for `unpack` to write out. Folders exist only as parts of the paths,
 * so an empty one is not carried over.
 */
#include "platform/host/update/BundleArchive.h"

#include "base/PropertyList.h"

#include <QCborArray>
#include <QCborValue>

namespace halvorin {

namespace {

bool staysInside(const QString& path)
{
    // An absolute path splits into an empty first name, so "/a" is refused just as "a//b" and
    // "../a" are.
    const auto leadsAway = [](const QString& name) { return name.isEmpty() || name == u"." || name == u".."; };
    return !path.contains(QChar::Null) && std::ranges::none_of(path.split('/'), leadsAway);
}

std::error_code collect(const Files& source, const QString& root, const QString& prefix, BundleArchive& archive)
{
    // `prefix` is empty or ends in a slash, and `root` ends in one, so names can be appended
    // directly.
    const auto names = source.list(root + prefix);
    if (!names)
        return names.error();
    for (const QString& name : *names) {
        const QString path = prefix + name;
        const FileInfo info = source.info(root + path).valueOr({});
        if (info.kind == FileInfo::Kind::folder) {
            if (const auto error = collect(source, root, path + '/', archive))
                return error;
            continue;
        }
        const auto bytes = source.read(root + path, BundleArchive::sizeLimit);
        if (!bytes)
            return bytes.error();
        archive.files[path] = {*bytes, info.executable};
    }
    return {};
}

} // namespace

Expected<BundleArchive> BundleArchive::ofFolder(const Files& source, const QString& folder)
{
    BundleArchive archive;
    if (const auto error = collect(source, folder + '/', {}, archive))
        return error;
    return archive;
}

QByteArray BundleArchive::encode() const
{
    QCborArray entries;
    for (const auto& [path, file] : files)
        entries.append(QCborArray{path, file.executable, file.bytes});
    return qCompress(entries.toCborValue().toCbor(), 9);
}

std::optional<BundleArchive> BundleArchive::decode(const QByteArray& packed)
{
    QCborParserError status;
    // Damaged data uncompresses to nothing, which is no CBOR value and shows up in `status`.
    const QCborValue entries = QCborValue::fromCbor(qUncompress(packed), &status);
    if (status.error != QCborError::NoError || !entries.isArray())
        return std::nullopt;

    BundleArchive archive;
    for (const QCborValue entry : entries.toArray()) {
        // An entry that is no array yields an empty path here, which `staysInside` refuses.
        const QString path = entry[0].toString();
        if (!staysInside(path) || !entry[2].isByteArray())
            return std::nullopt;
        archive.files[path] = {entry[2].toByteArray(), entry[1].isTrue()};
    }
    return archive;
}

std::error_code BundleArchive::unpack(Files& destination, const QString& newFolder) const
{
    for (const auto& [path, file] : files) {
        const QString place = newFolder + '/' + path;
        // Drops the file's name: "new/Contents/Info.plist" needs the folder "new/Contents". An
        // error leaves the files written so far in place, for the caller to clear away.
        if (const auto error = destination.createFolder(place.section('/', 0, -2), 0755))
            return error;
        if (const auto error = destination.writeAtomically(place, file.bytes, file.executable ? 0755 : 0644))
            return error;
    }
    return {};
}

QString BundleArchive::infoText(const QString& key) const
{
    const auto file = files.find("Contents/Info.plist");
    const auto info = file == files.end() ? std::nullopt : PropertyList::parse(file->second.bytes);
    return info ? info->text(key).value_or("") : QString();
}

} // namespace halvorin
