/*
 * Checks the font copy that names its positioned scripts in a substitution table, using real fonts
 * found through fontconfig. The copy is read three ways: byte by byte for its table directory and
 * checksums, through HarfBuzz for its scripts and tables, and through Qt for its names. The second
 * test feeds in files that must yield no copy, among them a font rebuilt without its positioning
 * table.
 */
#include "ui/kit/style/FontFile.h"

#include "support/Testing.h"

#include <QFile>
#include <QProcess>
#include <QRawFont>
#include <QtEndian>

#include <hb-ot.h>

namespace halvorin::testing {
namespace {

// Asks fontconfig for the path. fc-match answers with the nearest font when the family is not
// installed, so the tests depend on the named families being there.
QByteArray fileOf(const QString& family)
{
    QProcess match;
    match.start("fc-match", {"--format=%{file}", family});
    EXPECT_TRUE(match.waitForFinished());
    QFile file(QString::fromUtf8(match.readAllStandardOutput()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << family;
    return file.readAll();
}

quint32 read32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

/// The sum of a font's big-endian words, the last padded with zeros.
quint32 checksum(QByteArray bytes)
{
    // Ten bytes get two zeros. The outer remainder keeps a length that is already a multiple of
    // four, such as 12, from getting four more.
    bytes.append((4 - bytes.size() % 4) % 4, '\0');
    // Unsigned overflow wraps, which is what the font format asks of this sum.
    quint32 sum = 0;
    for (qsizetype at = 0; at < bytes.size(); at += 4)
        sum += read32(bytes, at);
    return sum;
}

/// HarfBuzz's view of a font file, which must outlive it.
struct Face {
    explicit Face(const QByteArray& file)
        : blob(hb_blob_create(file.constData(), uint(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr))
        , face(hb_face_create(blob, 0))
    {
    }
    ~Face()
    {
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }

    // Lists the font's tables when `table` is 0, otherwise the scripts named in that layout table.
    // `count` goes in as the room in the array and comes back as the number written, so at most 64
    // tags are returned.
    std::vector<hb_tag_t> tags(hb_tag_t table = 0) const
    {
        hb_tag_t found[64];
        unsigned int count = 64;
        if (table == 0)
            hb_face_get_table_tags(face, 0, &count, found);
        else
            hb_ot_layout_table_get_script_tags(face, table, 0, &count, found);
        return {found, found + count};
    }

    // HarfBuzz returns an empty blob for a table the font lacks, so the result is then empty. The
    // bytes are copied before the blob that owns them is released.
    QByteArray table(hb_tag_t tag) const
    {
        hb_blob_t* table = hb_face_reference_table(face, tag);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(table, &length);
        QByteArray bytes(data, length);
        hb_blob_destroy(table);
        return bytes;
    }

    hb_blob_t* blob;
    hb_face_t* face;
};

TEST(FontFile, ACopyNamesItsPositionedScriptsForSubstitutionAndItsChecksumsHold)
{
    const QByteArray thaana = fileOf("Noto Sans Thaana");
    const std::optional<QByteArray> copy = kit::withScriptsNamedForSubstitution(thaana, "Thaana Copy", "Bold");
    ASSERT_TRUE(copy);

    // Each table's checksum, the head's counted with its adjustment as 0, and the adjustment for the whole file.
    const int count = qFromBigEndian<quint16>(copy->constData() + 4);
    for (int index = 0; index < count; ++index) {
        // The directory starts after a 12-byte header and has 16 bytes per table: tag, checksum,
        // offset, length. The record of index 2 starts at 44, with its checksum at 48, offset at
        // 52 and length at 56.
        const qsizetype record = 12 + 16 * index;
        QByteArray table = copy->mid(read32(*copy, record + 8), read32(*copy, record + 12));
        if (copy->mid(record, 4) == "head")
            table.replace(8, 4, QByteArray(4, '\0'));
        EXPECT_EQ(checksum(table), read32(*copy, record + 4)) << copy->mid(record, 4).toStdString();
    }
    // OpenType sets the head's adjustment to this constant minus the sum of the file with the
    // adjustment at 0. Summing the finished file therefore gives the constant back.
    EXPECT_EQ(checksum(*copy), 0xB1B0AFBA);

    const Face original(thaana);
    const Face copied(*copy);
    EXPECT_FALSE(original.tags(HB_OT_TAG_GPOS).empty());
    EXPECT_EQ(copied.tags(HB_OT_TAG_GSUB), original.tags(HB_OT_TAG_GPOS));
    // The new table names scripts but holds no lookups, so it substitutes no glyphs.
    EXPECT_EQ(hb_ot_layout_table_get_lookup_count(copied.face, HB_OT_TAG_GSUB), 0u);
    const QRawFont font(*copy, 12);
    EXPECT_EQ(font.familyName(), "Thaana Copy");
    EXPECT_EQ(font.styleName(), "Bold");
    // Every other table is the original's, but for a signature, which the copy would not match, and the head's
    // adjustment for the whole file.
    const auto withoutAdjustment = [](hb_tag_t tag, QByteArray table) {
        return tag == HB_TAG('h', 'e', 'a', 'd') ? table.replace(8, 4, QByteArray(4, '\0')) : table;
    };
    // Walks the original's tables, so the added substitution table is not compared here. The name
    // table is left out because the copy has a new family and style.
    for (const hb_tag_t tag : original.tags()) {
        char name[5] = {};
        hb_tag_to_string(tag, name);
        if (tag != HB_TAG('n', 'a', 'm', 'e') && tag != HB_TAG('D', 'S', 'I', 'G')) {
            EXPECT_EQ(withoutAdjustment(tag, copied.table(tag)), withoutAdjustment(tag, original.table(tag))) << name;
        }
    }
    EXPECT_EQ(copied.table(HB_TAG('D', 'S', 'I', 'G')), "");
}

TEST(FontFile, NoCopyOfWhatIsNoSingleFontOrAlreadyNamesItsScripts)
{
    const QByteArray thaana = fileOf("Noto Sans Thaana");
    // The same face without its positioning table.
    const Face face(thaana);
    // Takes the font apart and builds it again from the same tables, leaving out one. It differs
    // from a font that can be copied in that table.
    hb_face_t* unpositioned = hb_face_builder_create();
    for (const hb_tag_t tag : face.tags()) {
        hb_blob_t* table = hb_face_reference_table(face.face, tag);
        if (tag != HB_OT_TAG_GPOS)
            hb_face_builder_add_table(unpositioned, tag, table);
        // The builder keeps its own reference to a table it was given, so this one is released for
        // every table, also the one left out.
        hb_blob_destroy(table);
    }
    hb_blob_t* built = hb_face_reference_blob(unpositioned);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(built, &length);
    // A deep copy, as `data` belongs to the blob released next.
    const QByteArray withoutPositions(data, length);
    hb_blob_destroy(built);
    hb_face_destroy(unpositioned);

    const std::pair<const char*, QByteArray> cases[] = {
        {"no font", "not a font, but long enough to look like a table directory"},
        {"a collection", fileOf("Noto Sans CJK JP")},
        {"a face with a substitution table", fileOf("Inter")},
        {"a face without a positioning table", withoutPositions},
    };
    for (const auto& [what, file] : cases) {
        // An empty file would be refused too and hide that a font was not found.
        EXPECT_FALSE(file.isEmpty()) << what;
        EXPECT_EQ(kit::withScriptsNamedForSubstitution(file, "Copy", "Regular"), std::nullopt) << what;
    }
}

} // namespace
} // namespace halvorin::testing
