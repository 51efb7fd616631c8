/*
 * Finds a bundle's icon file through its Info.plist, decodes the best PNG in it and keeps the
 * result by bundle path. icon() compares file revisions at each call and reads again only what
 * changed. drawn() goes straight to the cached entry and falls back on icon() when there is none,
 * so a change on disk shows in drawn() only once icon() has run again for that bundle. The cache
 * owns the entries and may delete them on any insertion, so no pointer to one is kept between
 * calls.
 */
#include "ui/kit/style/AppIcons.h"

#include "base/PropertyList.h"

#include <QtEndian>

#include <algorithm>

namespace halvorin {

namespace {

constexpr qint64 infoSizeLimit = 1 << 20;
constexpr qint64 iconSizeLimit = 16 << 20;
constexpr int largestSide = 2048;
constexpr int wantedSide = 128;
constexpr size_t entryLimit = 64;

MacText infoPathIn(const MacText& bundlePath)
{
    return bundlePath + "/Contents/Info.plist";
}

/// The entries of an icon family, each of which follows its type and its length; any other file is its own entry.
std::vector<QByteArrayView> entriesOf(QByteArrayView file)
{
    constexpr qsizetype headerSize = 8;
    if (!file.startsWith("icns") || file.size() < headerSize)
        return {file};
    std::vector<QByteArrayView> entries;
    for (QByteArrayView rest = file.sliced(headerSize); rest.size() >= headerSize && entries.size() < entryLimit;) {
        // The length counts the 8 header bytes too: 108 means 100 bytes of content and a step of
        // 108. A length under 8 or past the end stops the walk, which also keeps a 0 from looping
        // in place; the entries found so far still count.
        const qsizetype length = qFromBigEndian<quint32>(rest.data() + 4);
        if (length < headerSize || length > rest.size())
            break;
        entries.push_back(rest.sliced(headerSize, length - headerSize));
        rest = rest.sliced(length);
    }
    return entries;
}

/// The longer side that a PNG's header states; 0 for anything else.
qint64 pngSide(QByteArrayView bytes)
{
    // The signature takes 8 bytes and the first chunk's length 4, so the chunk's type is at 12,
    // the width at 16 and the height at 20, which makes 24 bytes the least that can be read.
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.sliced(12, 4) != "IHDR")
        return 0;
    return std::max(qFromBigEndian<quint32>(bytes.data() + 16), qFromBigEndian<quint32>(bytes.data() + 20));
}

QImage decodeIcon(const QByteArray& file)
{
    std::vector<QByteArrayView> entries = entriesOf(file);
    // Judged by the header alone, so an oversized image is dropped before any memory is spent on
    // its pixels.
    std::erase_if(entries, [](QByteArrayView entry) { return pngSide(entry) == 0 || pngSide(entry) > largestSide; });
    if (entries.empty())
        return {};
    // The smallest that is sharp enough, or else the largest.
    const QByteArrayView best = std::ranges::min(entries, {}, [](QByteArrayView entry) {
        // False sorts before true, so sides of 128 or more win, then the nearest: of 32, 256 and
        // 512 it takes 256, of 32 and 64 it takes 64.
        return std::pair(pngSide(entry) < wantedSide, std::abs(pngSide(entry) - wantedSide));
    });
    const QImage image = QImage::fromData(best, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || pngSide(best) <= wantedSide)
        return image;
    return image.scaled(wantedSide, wantedSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

AppIcons::AppIcons(const Files& files)
    : m_files(files)
{
}

AppIcons::Revision AppIcons::revisionOf(const MacText& path) const
{
    const auto info = m_files.info(path);
    return info ? Revision(info->revision) : std::nullopt;
}

MacText AppIcons::iconPathIn(const MacText& bundlePath) const
{
    const auto info = PropertyList::parse(m_files.read(infoPathIn(bundlePath), infoSizeLimit).valueOr({}));
    const QString name = info ? info->text("CFBundleIconFile").value_or(QString()) : QString();
    // A slash could lead out of the Resources folder, so such a name counts as no icon.
    if (name.isEmpty() || name.contains('/'))
        return {};
    const MacText path = bundlePath + "/Contents/Resources/" + MacText(name);
    return name.endsWith(".icns", Qt::CaseInsensitive) || name.endsWith(".png", Qt::CaseInsensitive) ? path
                                                                                                     : path + ".icns";
}

QImage AppIcons::icon(const MacText& bundlePath)
{
    const Revision infoRevision = revisionOf(infoPathIn(bundlePath));
    if (!infoRevision)
        return {};
    Entry* entry = m_entries.object(bundlePath);
    if (!entry || entry->infoRevision != infoRevision) {
        entry = new Entry{infoRevision, iconPathIn(bundlePath)};
        // This deletes the bundle's former entry. The new one costs 1 of the cache's 160, so it is
        // kept and the pointer stays good below.
        m_entries.insert(bundlePath, entry);
    }
    const Revision iconRevision = entry->iconPath.isEmpty() ? std::nullopt : revisionOf(entry->iconPath);
    // The new revision is stored even if the read then fails, so an unreadable file is not tried
    // again until it changes. A file that has vanished differs from its old revision, which clears
    // the image.
    if (std::exchange(entry->iconRevision, iconRevision) != iconRevision) {
        entry->image = decodeIcon(m_files.read(entry->iconPath, iconSizeLimit).valueOr({}));
        entry->scaled = {};
    }
    return entry->image;
}

QImage AppIcons::drawn(const MacText& bundlePath, QSize pixels)
{
    Entry* entry = m_entries.object(bundlePath);
    if (!entry) {
        icon(bundlePath);
        // Looked up again, as icon() inserts nothing when the Info.plist is missing.
        entry = m_entries.object(bundlePath);
    }
    if (!entry || entry->image.isNull())
        return {};
    // Only the latest size is held, so drawing one icon at two sizes in turn scales it each time.
    if (entry->scaled.size() != pixels)
        entry->scaled = entry->image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return entry->scaled;
}

} // namespace halvorin
