// Writes the first inputs of text_fuzzer into a folder: every name of the tests, world names, names hard to print and
// hostile ones, and more names that makers have used to crash, disguise or overflow what shows them. Each is written
// as an alert's row, as a name alone in a list and as a wrapped paragraph.
//
// text_seeds FOLDER

#include "TextInput.h"
#include "ui/support/WorldNames.h"

#include <QDir>
#include <QFile>

#include <iostream>

namespace {

using halvorin::fuzz::TextInput;

QString units(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text += QChar(code);
    return text;
}

const QStringList moreNames = {
    "Notes\nCamera used by Zoom", // forges a line of its own
    "<img src=x><b>hi %1",        // markup and a placeholder
    "📷 מצלמה\nمرحبا\n\nend",      // lines of both directions
    "1\uFE0F\u20E3 Keycap",
    "Melting \U0001FAE0",
    "Thumbs \U0001F44D\U0001F3FD",                                              // with a skin tone
    "Maldives \U0001F1F2\U0001F1FB",                                            // a flag
    "བོད་ཡིག་ཀློག་ཆས",                                                              // Tibetan, stacked
    "ગુજરાતી કૅલેન્ડર",                                                             // Gujarati
    "සිංහල දින දර්ශනය",                                                            // Sinhala
    "ປະຕິທິນລາວ",                                                                 // Lao
    "ಕನ್ನಡ ಕ್ಯಾಲೆಂಡರ್",                                                             // Kannada
    units({0xD83D, 'h', 'i', 'g', 'h', 0xDE00, 'l', 'o', 'w', 0xDE00, 0xD83D}), // unpaired surrogates
    "a" + QString(QChar(0x301)).repeated(200),
    "Zalgo" + QString("\u0336\u0489\u0300\u0317\u035C").repeated(40),
    "\U00010000\U00020000\U00030000\U000E0041\U000F0000\U0010FFFF", // beyond the first plane
    units({0x0, '\t', 0x1B, 0x85, 0xAD, 0x61C, 0x200E, 0x2066, 0x2069, 0x202A, 0x202C, 0xFEFF, 0xFFF9, 0xFFFC, '\r',
        0x2028, 0x2029, 0xFFFE, 0xFFFF}),
    QString("Wide").repeated(60),
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: text_seeds FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::cerr << "text_seeds: cannot make " << argv[1] << '\n';
        return 1;
    }
    QStringList names = halvorin::testing::worldNames + halvorin::testing::printedNames + moreNames;
    for (const halvorin::testing::HostileName& hostile : halvorin::testing::hostileNames)
        names.append(hostile.name);
    int written = 0;
    for (qsizetype index = 0; index < names.size(); ++index) {
        TextInput row{.text = names[index], .width = 240, .inSentence = true};
        row.style.lineLimit = 1;
        row.style.truncation = halvorin::Truncation::middle;
        TextInput listed{.text = names[index], .width = 120, .asName = true};
        listed.style.lineLimit = 1;
        listed.style.weight = halvorin::Weight::semibold;
        TextInput paragraph{.text = names[index], .width = 90};
        paragraph.style.lineLimit = 2;
        for (const auto& [kind, input] :
            {std::pair{"row", row}, std::pair{"name", listed}, std::pair{"paragraph", paragraph}}) {
            QFile file(folder.filePath(QStringLiteral("%1-%2").arg(index, 2, 10, QChar('0')).arg(kind)));
            if (!file.open(QIODevice::WriteOnly) || file.write(input.toBytes()) < 0) {
                std::cerr << "text_seeds: cannot write " << qPrintable(file.fileName()) << '\n';
                return 1;
            }
            ++written;
        }
    }
    std::cout << written << " seeds in " << argv[1] << '\n';
    return 0;
}
