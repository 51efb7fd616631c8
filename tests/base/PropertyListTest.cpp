/*
 * Feeds PropertyList with XML, binary and strings-file bytes and checks which texts come out and
 * which input is refused as a whole. Ordinary lists come from fixture files, while odd XML is
 * pasted together by small helpers and odd binary lists are built object by object with
 * BinaryList. Most checks go through label(), which parses the bytes and looks up the one key
 * "Label". The later tests use depth, sharing and repetition to show that the cost of reading
 * stays bounded.
 */
#include "base/PropertyList.h"

#include "support/Testing.h"

#include <QFile>
#include <QStringEncoder>

namespace halvorin::testing {

namespace {

// A file that cannot be opened fails the test by name and yields empty bytes. ASSERT_TRUE is no
// choice here, because it needs a function that returns void.
QByteArray fixture(const QString& name)
{
    QFile file(PLIST_FOLDER "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray xml(const QByteArray& entries)
{
    return "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// The label goes in unescaped, so that a case can bring its own entities, CDATA or broken markup.
QByteArray xmlLabelled(const QByteArray& label)
{
    return xml("<key>Label</key><string>" + label + "</string>");
}

// Gives nothing both for a refused list and for one without a text under "Label", so tests of
// refusal call parse themselves.
std::optional<QString> label(const QByteArray& bytes)
{
    const auto list = PropertyList::parse(bytes);
    return list ? list->text("Label") : std::nullopt;
}

/// Writes the binary lists that no honest writer would. Each builder returns its object's reference.
struct BinaryList {
    // Big-endian, padded on the left: number(300, 2) makes "012c" and so the bytes 01 2C. A value
    // too large for the width is not cut but comes out longer, which would shift all that follows.
    static QByteArray number(qsizetype value, int width)
    {
        return QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(2 * width, '0'));
    }

    // Notes the offset before appending, so that it points at the marker byte. The low half F says
    // that the count follows as an integer, and 0x12 announces one of four bytes: "Label" becomes
    // 5F 12 00 00 00 05 and its five letters. The count is in the units of the type, not always in
    // bytes.
    int add(int type, qsizetype count, const QByteArray& content)
    {
        offsets += number(bytes.size(), offsetSize);
        bytes += char(type << 4 | 0xF) + ("\x12" + number(count, 4)) + content;
        return objectCount++;
    }

    QByteArray references(const QList<int>& objects) const
    {
        QByteArray encoded;
        for (const int object : objects)
            encoded += number(object, referenceSize);
        return encoded;
    }

    int text(const QByteArray& ascii) { return add(0x5, ascii.size(), ascii); }
    int array(const QList<int>& elements) { return add(0xA, elements.size(), references(elements)); }

    // Call it last, since it adds the root and closes the list. A dictionary counts pairs but
    // holds all key references before all value references, so both lists need the same length.
    // The trailer has 32 bytes; the offset size sits in the last of its first seven, and its end
    // tells where the offset table starts, which is right behind the objects.
    QByteArray withRoot(const QList<int>& keys, const QList<int>& values)
    {
        const int root = add(0xD, keys.size(), references(keys + values));
        return bytes + offsets + number(offsetSize, 7) + number(referenceSize, 1) + number(objectCount, 8)
            + number(root, 8) + number(bytes.size(), 8);
    }

    // The width test fills this and the next field by position, so their order matters.
    int offsetSize = 4;
    int referenceSize = 4;
    int objectCount = 0;
    QByteArray bytes = "bplist00";
    QByteArray offsets;
};

} // namespace

TEST(PropertyList, ReadsWhatPlistlibWrites)
{
    for (const char* name : {"item.xml.plist", "item.binary.plist", "wide.binary.plist"}) {
        SCOPED_TRACE(name);
        const auto list = PropertyList::parse(fixture(name));
        // Stops the test here on failure, as the lines below dereference the list.
        ASSERT_TRUE(list);
        EXPECT_EQ(list->text("Label"), "com.acme.sync");
        EXPECT_EQ(list->text("Program"), "/Applications/Café <R&D> 🎥.app/Contents/MacOS/sync");
        EXPECT_EQ(list->text("Schlüssel"), "Wert");
        EXPECT_EQ(list->texts("ProgramArguments"), QStringList({"sync", "", " --every\n5 ", "sync"}));
        EXPECT_EQ(list->texts("Empty"), QStringList());
        for (const char* other : {"Mixed", "KeepAlive", "Paths", "RunAtLoad", "Interval", "Since", "Token", "Absent"})
            EXPECT_FALSE(list->text(other) || list->texts(other)) << other;
        EXPECT_FALSE(list->texts("Label") || list->text("ProgramArguments"));
    }
}

TEST(PropertyList, ReadsEveryWayOfWritingATextInXml)
{
    const QByteArray plain = xmlLabelled("é");
    // Among the rules shown: a closing tag inside a comment or CDATA closes nothing, the later of
    // two equal keys wins, even when one is spelled with a character reference, and a bad byte or
    // a surrogate reference turns into U+FFFD without spoiling the list.
    const std::pair<QByteArray, QString> cases[] = {
        {"\xEF\xBB\xBF \n<?xml version='1.0'?><!-- <dict> --><!DOCTYPE plist [<!ENTITY a 'b'>]>" + plain, "é"},
        {QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(QString(plain)), "é"},
        {"<dict><key>Label</key><string/></dict>", ""},
        {xmlLabelled("&lt;&amp;&quot;&apos;&gt;&#65;&#x1F3A5;"), "<&\"'>A🎥"},
        {xmlLabelled("a<![CDATA[</string>&amp;]]><!-- b -->c"), "a</string>&amp;c"},
        {xmlLabelled("a\x01\xFF&#xD800;z"), "a\x01\uFFFD\uFFFDz"},
        {xml("<key>Label</key><true/><key>&#76;abel</key><string note='>'>later</string>"), "later"},
        {xml("<key>A</key><dict><!-- </dict> --><key><![CDATA[</dict>]]></key><array/></dict>"
             "<key>Label</key><string>after</string>"),
            "after"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(label(bytes), text) << bytes.toStdString();
}

TEST(PropertyList, ReadsEveryOffsetAndReferenceWidth)
{
    for (const int offsetSize : {1, 2, 3, 4, 8}) {
        for (const int referenceSize : {1, 2, 3, 4, 8}) {
            // One-byte offsets suffice even with eight-byte references: the objects end at 8 + 12
            // + 11 + 22 = 53 bytes.
            BinaryList list{offsetSize, referenceSize};
            // The count is three UTF-16 units, not six bytes. D83C would need a low surrogate
            // after it but meets "z", so it alone is replaced.
            const int withLoneSurrogate = list.add(0x6, 3, QByteArray::fromHex("00e9 d83c 007a"));
            EXPECT_EQ(label(list.withRoot({list.text("Label")}, {withLoneSurrogate})), "é\uFFFDz")
                << offsetSize << ' ' << referenceSize;
        }
    }
}

TEST(PropertyList, RefusesWhatIsNoWholeDictionary)
{
    // A reference past U+10FFFF is refused, unlike one to a surrogate, and so is an entity that
    // the document declares itself. In the last two lists the root is object 0: one uses the root
    // as its own key, the other names an object 7 that does not exist.
    const QByteArray cases[] = {
        fixture("array.binary.plist"),
        "<plist><array/></plist>",
        R"({"Label": "json"})",
        xml("<key>Label</key>"),
        xml("<string>Label</string><string>a</string>"),
        xml("<key>Label</key><string>a</key>"),
        xmlLabelled("&#x110000;"),
        "<!DOCTYPE plist [<!ENTITY a 'b'>]>" + xmlLabelled("&a;"),
        BinaryList().withRoot({0}, {0}),
        BinaryList().withRoot({7}, {7}),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(PropertyList::parse(bytes)) << bytes.toStdString();

    // The XML is trimmed because without only its final line break it would still be whole.
    for (const QByteArray& whole : {fixture("item.xml.plist").trimmed(), fixture("item.binary.plist")}) {
        for (qsizetype length = 0; length < whole.size(); ++length)
            EXPECT_FALSE(PropertyList::parse(whole.first(length))) << length;
    }
}

TEST(PropertyList, StepsOverVeryDeepAndSelfSharingValues)
{
    // Too deep for a reader that spends a nested call on each level of a usual stack.
    constexpr int depth = 200'000;
    EXPECT_EQ(label(xml("<key>Deep</key>" + QByteArray("<array>").repeated(depth)
                  + QByteArray("</array>").repeated(depth) + "<key>Label</key><string>seen</string>")),
        "seen");

    BinaryList binary;
    // Object 0 has itself as its element, so following it never ends. Each level above names the
    // one below twice, which doubles the paths every time.
    int doubling = binary.array({0});
    for (int level = 0; level < depth; ++level)
        doubling = binary.array({doubling, doubling});
    const auto list = PropertyList::parse(
        binary.withRoot({binary.text("Deep"), binary.text("Label")}, {doubling, binary.text("seen")}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text("Label"), "seen");
    EXPECT_FALSE(list->texts("Deep"));
}

TEST(PropertyList, OneHugeTextNamedManyTimesIsNotMultiplied)
{
    // Spelled out, the keys, the values and the list would take 60 GB each.
    BinaryList binary;
    // One stored text and 100,000 references to it; the list stays small until someone copies the
    // text for each.
    const QList<int> many(100'000, binary.text(QByteArray(300'000, 'x')));
    const auto list = PropertyList::parse(binary.withRoot(QList{binary.text("Label"), binary.text("List")} + many,
        QList{binary.text("seen"), binary.array(many)} + many));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text("Label"), "seen");
    EXPECT_EQ(list->texts("List").value().size(), 4);
}

TEST(PropertyList, ReadsStringsFilesInEachOfTheirForms)
{
    // As the parser sees it, \U00e9 is é in hexadecimal and \101 is "A" in octal (65). The second
    // pair has no quotes.
    const QString text =
        "/* Deutsch */ // the name\n\"CFBundleName\" = \"Notizen \\\"\\U00e9\\\" \\101\\n\";\nName = Word.1;\n";
    const auto utf16 = [&](QStringConverter::Encoding encoding, bool withMark) {
        QStringEncoder encoder(encoding, withMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder(text));
    };
    // The fifth form has no byte order mark, so its encoding must be told from the bytes. The last
    // shows that parseStrings takes an XML list too.
    const QByteArray forms[] = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), utf16(QStringConverter::Utf16LE, true),
        utf16(QStringConverter::Utf16BE, true), utf16(QStringConverter::Utf16LE, false),
        xml("<key>CFBundleName</key><string>Notizen \"\u00e9\" A\n</string><key>Name</key><string>Word.1</string>")};
    for (const QByteArray& bytes : forms) {
        const auto list = PropertyList::parseStrings(bytes);
        ASSERT_TRUE(list) << bytes.toHex().constData();
        EXPECT_EQ(list->text("CFBundleName"), "Notizen \"\u00e9\" A\n") << bytes.toHex().constData();
        EXPECT_EQ(list->text("Name"), "Word.1");
    }
    // Missing are, in turn, the semicolon, the value, a closing quote and the key. In the third,
    // the quote closes just before b, which then stands where "=" belongs.
    for (const QByteArray bytes : {"\"a\" = \"b\"", "\"a\" = ;", "\"a = \"b\";", "= \"b\";"})
        EXPECT_FALSE(PropertyList::parseStrings(bytes)) << bytes.constData();
}

} // namespace halvorin::testing
