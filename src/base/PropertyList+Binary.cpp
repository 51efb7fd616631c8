/*
 * Looks values up in the binary form without unpacking it. `open` takes the field sizes and the
 * offset table from the trailer, checks them against the length and finds the root dictionary; the
 * call operator then searches that dictionary anew for each key. Both reach objects through
 * `object`, which turns a reference into an offset and checks the bounds before it gives a view of
 * the content. Texts are copied out only when they are decoded.
 */
#include "base/PropertyList.h"

#include <QtEndian>

namespace halvorin {

namespace {

constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;

// The bytes 01 02 give 258. In a field wider than eight bytes only the last eight count, as the
// earlier ones are shifted out.
quint64 bigEndian(QByteArrayView bytes)
{
    quint64 number = 0;
    for (const char byte : bytes)
        number = number << 8 | quint8(byte);
    return number;
}

/// The upper half of an object's first byte.
enum class Type { integer = 0x1, ascii = 0x5, utf16 = 0x6, array = 0xA, dictionary = 0xD };

struct Object {
    Type type;
    /// Of characters, elements or entries.
    qsizetype count = 0;
    // References for an array. A dictionary holds all its key references first and then its
    // values, so with 3 entries the key at 1 belongs to the value at 4.
    QByteArrayView content;

    bool isText() const { return type == Type::ascii || type == Type::utf16; }

    QString text() const
    {
        if (type == Type::ascii)
            return QString::fromLatin1(content);
        QString text(count, Qt::Uninitialized);
        qFromBigEndian<char16_t>(content.data(), count, text.data());
        return text;
    }
};

} // namespace

/// Decodes a value only when it is asked for: objects may be shared or may overlap, so all of them together can be
/// far larger than the file.
class PropertyList::BinaryReader {
public:
    explicit BinaryReader(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    bool open()
    {
        if (m_bytes.size() <= headerSize + trailerSize)
            return false;
        const QByteArrayView body = QByteArrayView(m_bytes).chopped(trailerSize);
        const QByteArrayView trailer = QByteArrayView(m_bytes).last(trailerSize);
        m_offsetSize = quint8(trailer[6]);
        m_referenceSize = quint8(trailer[7]);
        m_objectCount = bigEndian(trailer.sliced(8, 8));
        // Dividing the room left for the table, rather than multiplying the count, cannot
        // overflow: with a body of 100 bytes, a table at 80 and offsets of 2 bytes, at most 10
        // objects pass.
        const quint64 tableStart = bigEndian(trailer.sliced(24, 8));
        if (m_offsetSize == 0 || m_referenceSize == 0 || tableStart > quint64(body.size())
            || m_objectCount > (quint64(body.size()) - tableStart) / quint64(m_offsetSize))
            return false;
        m_objects = body.first(qsizetype(tableStart));
        m_offsets = body.sliced(qsizetype(tableStart));

        const auto root = object(bigEndian(trailer.sliced(16, 8)));
        if (!root || root->type != Type::dictionary)
            return false;
        m_root = *root;
        // Once the keys are known to be readable texts, the lookup may dereference each of them
        // unchecked.
        return holdsOnlyTexts(m_root);
    }

    Value operator()(const QString& key) const
    {
        // Backwards, so that the last of several equal keys wins. Comparing the counts first
        // avoids decoding names of another length.
        for (qsizetype entry = m_root.count - 1; entry >= 0; --entry) {
            if (const Object name = *element(m_root, entry); name.count == key.size() && name.text() == key)
                return value(element(m_root, m_root.count + entry));
        }
        return {};
    }

private:
    Value value(const std::optional<Object>& object) const
    {
        if (object && object->isText())
            return object->text();
        if (!object || object->type != Type::array || !holdsOnlyTexts(*object))
            return {};
        QStringList texts;
        // The text that crosses the limit is still kept, and the loop stops after it. The extra
        // one for each text makes empty texts count too.
        for (qsizetype index = 0, length = 0; index < object->count && length <= listLengthLimit; ++index) {
            texts.append(element(*object, index)->text());
            length += texts.back().size() + 1;
        }
        return texts;
    }

    /// Looks at an array's elements, or at a dictionary's keys.
    bool holdsOnlyTexts(const Object& container) const
    {
        for (qsizetype index = 0; index < container.count; ++index) {
            if (const auto candidate = element(container, index); !candidate || !candidate->isText())
                return false;
        }
        return true;
    }

    std::optional<Object> element(const Object& container, qsizetype index) const
    {
        return object(bigEndian(container.content.sliced(index * m_referenceSize, m_referenceSize)));
    }

    /// Nothing for an object that is damaged, or that is neither a text, an array nor a dictionary.
    std::optional<Object> object(quint64 reference) const
    {
        if (reference >= m_objectCount)
            return std::nullopt;
        // The product stays inside the table, because `open` has checked that it holds
        // `m_objectCount` offsets.
        const quint64 offset = bigEndian(m_offsets.sliced(qsizetype(reference) * m_offsetSize, m_offsetSize));
        // Offsets count from the start of the file, and an object must begin after the header and
        // before the table.
        if (offset < headerSize || offset >= quint64(m_objects.size()))
            return std::nullopt;

        QByteArrayView rest = m_objects.sliced(qsizetype(offset));
        const auto type = Type(quint8(rest.front()) >> 4);
        const qsizetype unit = unitSize(type);
        const auto count = takeCount(rest);
        // The test for zero comes first, as it guards the division. By now `rest` begins after the
        // count, so only the content is measured.
        if (unit == 0 || !count || *count > quint64(rest.size() / unit))
            return std::nullopt;
        return Object{type, qsizetype(*count), rest.first(qsizetype(*count) * unit)};
    }

    // Bytes for each character, element or entry; zero marks a type that `object` refuses.
    qsizetype unitSize(Type type) const
    {
        switch (type) {
        case Type::ascii: return 1;
        case Type::utf16: return 2;
        case Type::array: return m_referenceSize;
        case Type::dictionary: return 2 * m_referenceSize;
        default: return 0;
        }
    }

    /// The lower half of the first byte, or, when that is 15, the integer object after it.
    static std::optional<quint64> takeCount(QByteArrayView& rest)
    {
        // The byte D3 begins a dictionary of 3 entries. In 5F 10 14 the lower half is 15, so the
        // integer 10 follows with a width of 1, and its byte 14 makes a text of 20 characters.
        const quint64 shortCount = quint8(rest.front()) & 0xF;
        rest = rest.sliced(1);
        if (shortCount != 0xF)
            return shortCount;
        if (rest.isEmpty() || Type(quint8(rest.front()) >> 4) != Type::integer)
            return std::nullopt;
        const qsizetype width = qsizetype(1) << (rest.front() & 0xF);
        // Equal is too short as well, since the integer's own first byte is still in `rest`.
        if (width > 16 || width >= rest.size())
            return std::nullopt;
        const quint64 count = bigEndian(rest.sliced(1, width));
        rest = rest.sliced(1 + width);
        return count;
    }

    /// Copies share these bytes, so the views below stay valid in a copy.
    QByteArray m_bytes;
    QByteArrayView m_objects;
    QByteArrayView m_offsets;
    qsizetype m_offsetSize = 0;
    qsizetype m_referenceSize = 0;
    quint64 m_objectCount = 0;
    Object m_root = {};
};

std::optional<PropertyList> PropertyList::parseBinary(const QByteArray& bytes)
{
    BinaryReader reader(bytes);
    return reader.open() ? std::optional(PropertyList(std::move(reader))) : std::nullopt;
}

} // namespace halvorin
