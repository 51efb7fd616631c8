/*
 * Copies a font under a new family name, adding a substitution table that lists the scripts of its
 * positioning table. withScriptsNamedForSubstitution takes the file apart into tables, gives up on
 * those it cannot use, replaces or adds what the helpers build, and writes a new directory
 * followed by the data. Numbers are big-endian throughout, and the read helpers give 0 beyond the
 * end.
 */
#include "ui/kit/FontFile.h"

#include <QtEndian>

#include <map>

namespace halvorin::kit {

namespace {

quint16 read16(const QByteArray& bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromBigEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 read32(const QByteArray& bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

void append16(QByteArray& bytes, quint16 value)
{
    const quint16 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 2);
}

void append32(QByteArray& bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 4);
}

/// The script tags of a substitution or positioning table.
std::vector<QByteArray> scriptTags(const QByteArray& table)
{
    const qsizetype list = read16(table, 4);
    std::vector<QByteArray> tags;
    for (int index = 0; index < read16(table, list); ++index) {
        // The list is a 2-byte count followed by 6-byte records, each a 4-byte tag and a 2-byte
        // offset.
        const qsizetype record = list + 2 + 6 * index;
        if (record + 6 <= table.size())
            tags.push_back(table.mid(record, 4));
    }
    return tags;
}

/// A substitution table with these scripts, each with a default language that takes no features.
QByteArray substitutionTable(const std::vector<QByteArray>& tags)
{
    const int count = int(tags.size());
    const int scriptList = 10;
    // Counts 2 bytes for the count, 6 for each record, and 10 for each script with its default
    // language. Two scripts take 2 + 12 + 20 = 34, so the features start at 44 and the lookups at
    // 46.
    const int scriptListSize = 2 + 6 * count + 10 * count;
    QByteArray table;
    append32(table, 0x00010000);
    append16(table, scriptList);
    append16(table, scriptList + scriptListSize);
    append16(table, scriptList + scriptListSize + 2);
    append16(table, count);
    for (int index = 0; index < count; ++index) {
        table.append(tags[index]);
        // Offsets count from the start of the script list: 14 and 24 for two scripts. They must
        // match the 10 bytes written per script below.
        append16(table, 2 + 6 * count + 10 * index);
    }
    for (int index = 0; index < count; ++index) {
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
    // A PostScript name takes no spaces and nothing outside printable ASCII.
    postScript.removeIf([](QChar character) { return character.unicode() <= ' ' || character.unicode() > '~'; });
    const std::pair<quint16, QString> names[] = {{1, family}, {2, style}, {4, family + ' ' + style}, {6, postScript}};
    QByteArray records;
    QByteArray strings;
    for (const auto& [id, text] : names) {
        append16(records, 3);     // Windows
        append16(records, 1);     // Unicode BMP
        append16(records, 0x409); // English
        append16(records, id);
        // Lengths and offsets are in bytes, two for each UTF-16 unit.
        append16(records, quint16(text.size() * 2));
        append16(records, quint16(strings.size()));
        for (const QChar character : text)
            append16(strings, character.unicode());
    }
    QByteArray table;
    append16(table, 0);
    append16(table, std::size(names));
    append16(table, quint16(6 + records.size()));
    return table + records + strings;
}

quint32 checksum(const QByteArray& table)
{
    // The sum of the table's 32-bit words, wrapping on overflow. A short last word is filled with
    // zeros, so 5 bytes count as two words.
    quint32 sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        quint32 word = 0;
        for (int byte = 0; byte < 4; ++byte)
            word = word << 8 | (at + byte < table.size() ? quint8(table[at + byte]) : 0);
        sum += word;
    }
    return sum;
}

} // namespace

std::optional<QByteArray> withScriptsNamedForSubstitution(
    const QByteArray& file, const QString& family, const QString& style)
{
    const quint32 version = read32(file, 0);
    if (version != 0x00010000 && version != 0x4F54544F) // TrueType or CFF outlines, not a collection
        return std::nullopt;
    std::map<QByteArray, QByteArray> tables;
    for (int index = 0; index < read16(file, 4); ++index) {
        const qsizetype record = 12 + 16 * index;
        const quint32 offset = read32(file, record + 8);
        const quint32 length = read32(file, record + 12);
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
        // offset plus length that overflows 32 bits.
        if (record + 16 > file.size() || offset > file.size() || length > file.size() - offset)
            return std::nullopt;
        tables[file.mid(record, 4)] = file.mid(offset, length);
    }
    if (tables.contains("GSUB") || !tables.contains("GPOS") || scriptTags(tables["GPOS"]).empty())
        return std::nullopt;
    tables["GSUB"] = substitutionTable(scriptTags(tables["GPOS"]));
    tables["name"] = nameTable(family, style);
    // A signature of the original would not match the copy.
    tables.erase("DSIG");

    const int count = int(tables.size());
    int power = 1;
    int exponent = 0;
    // Finds the largest power of two within the count, for the directory's search fields. Ten
    // tables give power 8 and exponent 3, so 128, 3 and 32 are written.
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray copy;
    append32(copy, version);
    append16(copy, count);
    append16(copy, 16 * power);
    append16(copy, exponent);
    append16(copy, 16 * (count - power));
    QByteArray data;
    const qsizetype start = 12 + 16 * count;
    // The map yields the tags in ascending order, as the directory requires.
    for (const auto& [tag, table] : tables) {
        copy.append(tag);
        append32(copy, checksum(table));
        append32(copy, quint32(start + data.size()));
        append32(copy, quint32(table.size()));
        data += table;
        // Each table starts on a multiple of 4. A table of 5 bytes takes up 8, while the directory
        // keeps its true length of 5.
        data.append((4 - data.size() % 4) % 4, '\0');
    }
    return copy + data;
}

} // namespace halvorin::kit
