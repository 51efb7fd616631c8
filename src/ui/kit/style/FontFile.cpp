/*
 * Builds a changed copy of a font with HarfBuzz, and measures a character by the font's own
 * tables. The copy takes over the original's tables except its name and signature, and gains a
 * substitution table and a name table that are written here byte by byte. Measuring works on a
 * face that fetches its tables from Qt on demand. HarfBuzz counts references, and each smart
 * pointer here gives up just one, so a blob lives on while a face still holds it.
 */
#include "ui/kit/style/FontFile.h"

#include <QRawFont>
#include <QtEndian>

#include <hb-ot.h>

#include <memory>
#include <vector>

namespace halvorin::kit {

namespace {

template <auto destroy>
struct Destroy {
    void operator()(auto* object) const { destroy(object); }
};

using Blob = std::unique_ptr<hb_blob_t, Destroy<hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Destroy<hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Destroy<hb_font_destroy>>;

/// A blob of its own copy of `bytes`.
Blob blobOf(const QByteArray& bytes)
{
    // Callers pass temporaries, while the face builder needs the bytes until the whole file is put
    // together.
    return Blob(hb_blob_create(bytes.constData(), uint(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
}

QByteArray bytesOf(hb_blob_t* blob)
{
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return {data, qsizetype(length)};
}

void append16(QByteArray& bytes, quint16 value)
{
    // OpenType stores its numbers big-endian, whatever the machine uses.
    const quint16 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 2);
}

void append32(QByteArray& bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 4);
}

std::vector<hb_tag_t> scriptTags(hb_face_t* face, hb_tag_t table)
{
    // Without a count to fill, the call only returns the total; the second call fills the list and
    // sets `count` to what it wrote.
    std::vector<hb_tag_t> tags(hb_ot_layout_table_get_script_tags(face, table, 0, nullptr, nullptr));
    unsigned int count = uint(tags.size());
    hb_ot_layout_table_get_script_tags(face, table, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

std::vector<hb_tag_t> tableTags(hb_face_t* face)
{
    std::vector<hb_tag_t> tags(hb_face_get_table_tags(face, 0, nullptr, nullptr));
    unsigned int count = uint(tags.size());
    hb_face_get_table_tags(face, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

/// A substitution table with these scripts, each with a default language that takes no features.
QByteArray substitutionTable(const std::vector<hb_tag_t>& tags)
{
    const int count = int(tags.size());
    const int scriptList = 10;
    // A count, then for each script a 6-byte record (tag and offset) and a 10-byte table. Two
    // scripts make 34 bytes, so the features start at 44 and the lookups at 46.
    const int scriptListSize = 2 + 6 * count + 10 * count;
    QByteArray table;
    append32(table, 0x00010000);
    append16(table, scriptList);
    append16(table, scriptList + scriptListSize);
    append16(table, scriptList + scriptListSize + 2);
    append16(table, count);
    for (int index = 0; index < count; ++index) {
        append32(table, tags[index]);
        // Counted from the start of the script list, not of the table: with two scripts, 14 and
        // 24.
        append16(table, 2 + 6 * count + 10 * index);
    }
    for (int index = 0; index < count; ++index) {
        // The offset is from the start of this script's table, past its two 16-bit fields.
        append16(table, 4); // the default language follows
        append16(table, 0); // and no other
        append16(table, 0);
        append16(table, 0xFFFF); // no required feature
        append16(table, 0);      // nor any other
    }
    append16(table, 0); // features
    append16(table, 0); // lookups
    return table;
}

QByteArray nameTable(const QString& family, const QString& style)
{
    QString postScript = family + '-' + style;
    // The PostScript name keeps only printable ASCII without spaces: "Noto Sans Thaana Shaped" in
    // "Regular" becomes "NotoSansThaanaShaped-Regular".
    postScript.removeIf([](QChar character) { return character.unicode() <= ' ' || character.unicode() > '~'; });
    // Family, style, full name and PostScript name, by rising number, as the records of a name
    // table must be sorted.
    const std::pair<quint16, QString> names[] = {{1, family}, {2, style}, {4, family + ' ' + style}, {6, postScript}};
    QByteArray records;
    QByteArray strings;
    for (const auto& [id, text] : names) {
        append16(records, 3);     // Windows
        append16(records, 1);     // Unicode BMP
        append16(records, 0x409); // English
        append16(records, id);
        append16(records, quint16(text.size() * 2));
        // Where this text will start among the strings, so it must be taken before the text is
        // appended.
        append16(records, quint16(strings.size()));
        for (const QChar character : text)
            append16(strings, character.unicode());
    }
    QByteArray table;
    append16(table, 0);
    append16(table, std::size(names));
    // The strings follow a 6-byte header and four records of 12 bytes, so they start at 54.
    append16(table, quint16(6 + records.size()));
    return table + records + strings;
}

/// Hands HarfBuzz the tables of the face that Qt draws with.
hb_blob_t* tableOf(hb_face_t*, hb_tag_t tag, void* font)
{
    char name[5] = {};
    // Writes four characters and no terminator; the zeroed fifth ends the string.
    hb_tag_to_string(tag, name);
    // On the heap because the blob points into these bytes; HarfBuzz calls the deleter once it is
    // done with them.
    auto* table = new QByteArray(static_cast<const QRawFont*>(font)->fontTable(name));
    return hb_blob_create(table->constData(), uint(table->size()), HB_MEMORY_MODE_READONLY, table,
        [](void* table) { delete static_cast<QByteArray*>(table); });
}

} // namespace

std::optional<QByteArray> withScriptsNamedForSubstitution(
    const QByteArray& file, const QString& family, const QString& style)
{
    // Not copied, so `file` must outlive the blob and the face, as it does within this call.
    const Blob blob(hb_blob_create(file.constData(), uint(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    // A collection counts more than one face, and data that is no font counts none.
    if (hb_face_count(blob.get()) != 1)
        return std::nullopt;
    const Face face(hb_face_create(blob.get(), 0));
    const std::vector<hb_tag_t> scripts = scriptTags(face.get(), HB_OT_TAG_GPOS);
    if (hb_ot_layout_has_substitution(face.get()) || scripts.empty())
        return std::nullopt;

    const Face copy(hb_face_builder_create());
    for (const hb_tag_t tag : tableTags(face.get())) {
        // The copy has a name of its own, and a signature of the original would not match it.
        if (tag == HB_TAG('D', 'S', 'I', 'G') || tag == HB_TAG('n', 'a', 'm', 'e'))
            continue;
        const Blob table(hb_face_reference_table(face.get(), tag));
        // The builder takes its own reference, so `table` may let go at the end of each round.
        hb_face_builder_add_table(copy.get(), tag, table.get());
    }
    hb_face_builder_add_table(copy.get(), HB_OT_TAG_GSUB, blobOf(substitutionTable(scripts)).get());
    hb_face_builder_add_table(copy.get(), HB_TAG('n', 'a', 'm', 'e'), blobOf(nameTable(family, style)).get());
    const Blob built(hb_face_reference_blob(copy.get()));
    return bytesOf(built.get());
}

std::optional<double> advanceInEms(const QRawFont& font, char32_t character)
{
    const Face face(hb_face_create_for_tables(tableOf, const_cast<QRawFont*>(&font), nullptr));
    const Font shaper(hb_font_create(face.get()));
    hb_codepoint_t glyph = 0;
    const unsigned int unitsPerEm = hb_face_get_upem(face.get());
    if (!font.isValid() || unitsPerEm == 0 || !hb_font_get_nominal_glyph(shaper.get(), character, &glyph))
        return std::nullopt;
    // A new HarfBuzz font is scaled to its units per em, so the advance is in font units whatever
    // the pixel size of `font`: 512 of 1024 units gives 0.5.
    return double(hb_font_get_glyph_h_advance(shaper.get(), glyph)) / unitsPerEm;
}

} // namespace halvorin::kit
