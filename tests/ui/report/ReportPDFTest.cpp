#include "ui/report/ReportPDF.h"

#include "support/FileSizeLimit.h"
#include "support/RawText.h"
#include "support/TestDesktop.h"
#include "support/TestMac.h"
#include "support/Testing.h"
#include "ui/kit/Kit.h"
#include "ui/support/User.h"
#include "ui/support/WorldNames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace halvorin::testing {

namespace {

using Kind = ReportExportBlock::Kind;

const QString markup = "<img src=x><b>hi %1";

QString alertTitle(int number)
{
    return "Alerter" + QString::number(number) + " can record";
}

QString changedApp(int number)
{
    return "Changer" + QString::number(number) + "App";
}

WeeklyReport week(int alerts, int changes)
{
    WeeklyReport report{.rangeShort = "2 – 8 Mar",
        .rangeLong = "2 – 8 March 2026",
        .stats = {{WeeklyReport::Stat::Kind::camera, "117", "1 h 11 min"}},
        .days = {{"Mon", 1, 2, 3}},
        .apps = {{.name = MacText(markup)}},
        .watchedDays = 7};
    for (int number = 0; number < alerts; ++number)
        report.alerts.push_back({.title = MacText(alertTitle(number)), .body = "Since today", .state = "new"});
    for (int number = 0; number < changes; ++number)
        report.changes.push_back({.app = MacText(changedApp(number)), .text = "Camera", .when = "Tue 11:10"});
    return report;
}

/// What one of Poppler's tools prints about the document. It must find nothing to complain of.
QString read(const QString& tool, const QStringList& arguments, const QByteArray& document)
{
    QProcess process;
    process.start(tool, arguments);
    process.write(document);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0) << tool;
    EXPECT_EQ(process.readAllStandardError(), "");
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The text inside each page's edges, with single spaces between words.
QStringList pageTexts(const QByteArray& document)
{
    QStringList pages = read("pdftotext", {"-layout", "-", "-"}, document).split('\f');
    pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

/// The whole text, in the reader's own order of words and in the order of the page's layout.
QStringList readings(const QByteArray& document)
{
    return {read("pdftotext", {"-", "-"}, document).simplified(), pageTexts(document).join(' ')};
}

/// The readers of PDFs: Poppler's pdftotext, mupdf's mutool, pdf.js, the reader of web browsers, Ghostscript, which
/// takes one code of a font for one character, and pypdf, which many programs extract text with.
enum class Reader { poppler, mupdf, pdfjs, ghostscript, pypdf };
constexpr Reader readers[] = {Reader::poppler, Reader::mupdf, Reader::pdfjs, Reader::ghostscript, Reader::pypdf};

/// The whole text of a document as one of the readers gives it.
QString readBack(Reader reader, const QByteArray& document)
{
    if (reader == Reader::poppler)
        return read("pdftotext", {"-", "-"}, document);
    if (reader == Reader::pdfjs)
        return read("node", {HALVORIN_PDFJS}, document);
    if (reader == Reader::pypdf)
        return read("/usr/bin/python3", {"-B", HALVORIN_PYPDF}, document);
    QTemporaryFile file;
    EXPECT_TRUE(file.open() && file.write(document) == document.size() && file.flush());
    QProcess process;
    if (reader == Reader::ghostscript) {
        process.start(
            "gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", file.fileName()});
    } else {
        process.start("mutool", {"draw", "-q", "-F", "txt", file.fileName()});
    }
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0);
    // Debian's mupdf is built without colour management, and says so of the colour space of Qt's pages.
    EXPECT_THAT(
        QString(process.readAllStandardError()), ::testing::AnyOf("", "warning: ICC support is not available\n"));
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// More names in scripts of their own, whose fonts Qt's writer names by ranges that list their characters.
const QStringList scriptNames = {
    "ქართული კალენდარი",         // Georgian
    "የቀን መቁጠሪያ",                 // Amharic
    "Հայերեն Օրացույց",          // Armenian
    "ᏣᎳᎩ ᎦᏬᏂᎯᏍᏗ",                // Cherokee
    "ꕙꔤ ꕞꔤ",                     // Vai
    "ꚠꚡꚢ ꚣꚤ",                    // Bamum
    "ꯃꯤꯇꯩ ꯃꯌꯦꯛ",                 // Meetei Mayek
    "Ｆｕｌｌｗｉｄｔｈ Ａｐｐ", // fullwidth Latin
};

/// Names that a flood of marks or a character that is drawn as nothing make hard to give back.
const std::vector<HostileName> floodedNames = {
    {"Z" + QString("\u0336\u0489\u0300\u0317\u035C").repeated(100) + " Zalgo",
        "Z" + QString("\u0336\u0489\u0300\u0317\u035C").repeated(100) + " Zalgo"},
    {"Box \uFFFC Helper", "Box \uFFFC Helper"},
};

/// Whether a reader's text holds a name whole, its characters in their order. Readers mark where text runs from
/// right to left, and give joined Arabic letters as their joined forms, which are compatibility characters.
bool holdsWhole(QString text, const QString& name)
{
    text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return text.simplified()
        .normalized(QString::NormalizationForm_KC)
        .contains(name.normalized(QString::NormalizationForm_KC));
}

/// The PDF that Pango and Cairo write of a text.
QByteArray cairoDocument(const QString& text)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("cairo.pdf");
    QProcess process;
    process.start("pango-view", {"--no-display", "--output=" + path, "--text=" + text});
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class PDF : public ::testing::Test {
protected:
    QByteArray document(const WeeklyReport& report)
    {
        return ReportPDF::data(report, mac.time, mac.files, mac.log).value().bytes;
    }

    void askToSave()
    {
        ReportPDF::save(
            week(1, 1), mac.time, mac.files, mac.log, dialogs,
            [this](const QString& reason) { failures.append(reason); },
            [this](const MacText& path, bool searchable) { saved.emplace_back(raw(path), searchable); });
    }

    TestMac mac;
    RecordingDialogs dialogs{mac.files};
    QStringList failures;
    std::vector<std::pair<QString, bool>> saved;
};

TEST_F(PDF, LongListsAreCutIntoBlocks)
{
    using Slice = std::tuple<Kind, size_t, bool>;
    const auto slices = [](const WeeklyReport& report) {
        return pluck(ReportPDF::blocks(report), [](const ReportExportBlock& block) {
            return Slice(block.kind, block.alerts.size() + block.changes.size(), block.first);
        });
    };
    const auto whole = [](Kind kind) { return Slice(kind, 0, true); };
    EXPECT_THAT(slices(week(9, 36)),
        ElementsAre(whole(Kind::header), whole(Kind::stats), whole(Kind::chart), Slice(Kind::alerts, 8, true),
            Slice(Kind::alerts, 1, false), Slice(Kind::changes, 18, true), Slice(Kind::changes, 18, false),
            whole(Kind::apps), whole(Kind::footer)));

    WeeklyReport unwatched = week(1, 0);
    unwatched.watchedDays = 0;
    EXPECT_THAT(slices(unwatched), ElementsAre(whole(Kind::header), Slice(Kind::alerts, 1, true), whole(Kind::footer)));
}

TEST_F(PDF, PagesAreFilledWithWholeBlocks)
{
    const std::pair<std::vector<double>, std::vector<std::vector<size_t>>> cases[] = {
        {{500, 13, 500}, {{0, 1, 2}}},
        {{500, 14, 500, 529}, {{0, 1}, {2, 3}}},
        {{2000, 10}, {{0}, {1}}},
        {{10, 2000, 10}, {{0}, {1}, {2}}},
    };
    for (const auto& [heights, pages] : cases)
        EXPECT_EQ(ReportPDF::pages(heights), pages);
}

TEST_F(PDF, HoldsTheWholeWeekAsTextOnNumberedPages)
{
    const QByteArray bytes = document(week(20, 40));
    const QStringList pages = pageTexts(bytes);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(read("pdfinfo", {"-l", "99", "-"}, bytes).count(" 800 x 1131 pts"), pages.size());
    for (int page = 0; page < pages.size(); ++page) {
        const QString footer = QString("Halvorin · 2 – 8 Mar · page %1 of %2").arg(page + 1).arg(pages.size());
        EXPECT_TRUE(pages[page].endsWith(footer)) << pages[page];
    }

    QStringList once = {"Made " + Fmt(mac.time).weekdayAndDate(mac.time.now()), "2 – 8 March 2026", "117", "1 h 11 min",
        "Activity by day", markup, "Made on this Mac by Halvorin. Nothing in this report was sent anywhere."};
    for (int number = 0; number < 20; ++number)
        once.append(alertTitle(number));
    for (int number = 0; number < 40; ++number)
        once.append("Access gained " + changedApp(number) + " Camera Tue 11:10");
    const QString text = pages.join(' ');
    for (const QString& expected : once)
        EXPECT_EQ(text.count(expected), 1) << expected;
    for (const QString title : {"Alerts this week", "Changes this week"}) {
        EXPECT_EQ(text.count(title), 3);
        EXPECT_EQ(text.count(title + ", continued"), 2);
    }
}

TEST_F(PDF, EachReaderGivesBackTheDatesOfEveryPageInOrderAndASpaceWhereThePageShowsOne)
{
    WeeklyReport report = week(20, 0);
    report.rangeShort = "28 Dec – 3 Jan";
    report.rangeLong = "28 December – 3 January 2027";
    const QByteArray pdf = document(report);
    const qsizetype pages = pageTexts(pdf).size();
    ASSERT_GE(pages, 2);
    for (const Reader reader : readers) {
        const QString text = readBack(reader, pdf);
        EXPECT_FALSE(text.contains('\t')) << int(reader) << ": " << text;
        const QString words = text.simplified();
        EXPECT_EQ(words.count(report.rangeLong), 1) << int(reader) << ": " << words;
        EXPECT_EQ(words.count("Made " + Fmt(mac.time).weekdayAndDate(mac.time.now())), 1) << int(reader);
        qsizetype last = words.indexOf(report.rangeLong);
        for (qsizetype page = 1; page <= pages; ++page) {
            const qsizetype footer =
                words.indexOf(QString("Halvorin · 28 Dec – 3 Jan · page %1 of %2").arg(page).arg(pages));
            EXPECT_LT(last, footer) << int(reader) << " page " << page << ": " << words;
            last = footer;
        }
    }
}

TEST_F(PDF, EndlessNamesPushNoAlertOffItsPage)
{
    WeeklyReport report = week(8, 0);
    for (AlertRecord& alert : report.alerts) {
        alert.title = MacText(QString("Wordy ").repeated(100)) + alert.title;
        alert.body = MacText(QString("Wordy ").repeated(100)) + alert.body;
    }
    const QString text = pageTexts(document(report)).join(' ');
    EXPECT_EQ(text.count("Wordy"), 1600);
    EXPECT_EQ(text.count("Alerts this week"), text.count("Alerts this week, continued") + 1);
}

TEST_F(PDF, GivesBackEveryNameInEveryScript)
{
    // In either order, so that a wide glyph drawn as an outline also comes first, as readers take its width for a
    // measure of the text's size.
    for (const bool reversed : {false, true}) {
        QStringList names = worldNames;
        if (reversed)
            std::ranges::reverse(names);
        WeeklyReport report = week(0, 0);
        for (const MacText& name : macTexts(names)) {
            report.alerts.push_back({.appName = name, .title = name + " can record", .state = "new"});
            report.changes.push_back({.app = name, .text = "Camera", .when = "Tue 11:10"});
        }
        for (QString text : readings(document(report))) {
            // The reader marks where text runs from right to left, and moves the space after such a name before it.
            text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
            // Joined Arabic letters come back as their joined forms, which are compatibility characters.
            const QString folded = text.normalized(QString::NormalizationForm_KC);
            for (const QString& name : names) {
                if (name.contains(QRegularExpression("\\p{Arabic}")))
                    EXPECT_EQ(folded.count(name.normalized(QString::NormalizationForm_KC)), 2) << name << reversed;
                else
                    EXPECT_EQ(text.count(name), 2) << name << reversed;
            }
            EXPECT_EQ(text.count("can record"), worldNames.size());
        }
    }
}

TEST_F(PDF, EachReaderGivesBackWholeEveryNameThatItGivesBackWholeFromCairo)
{
    const QStringList names = worldNames + printedNames + scriptNames;
    WeeklyReport report = week(0, 0);
    for (const MacText& name : macTexts(names))
        report.alerts.push_back({.appName = name, .title = name + " can record", .state = "new"});
    const QByteArray ours = document(report);
    // The unseen text depends on reading Qt's document, which says so when it cannot.
    EXPECT_THAT(mac.log.lines(), IsEmpty());
    // Whole also where Cairo's is not: marks on their letters, clusters that shaping reorders. pdf.js turns the
    // characters of a run from right to left as if they stood in the order of the page, while mupdf gives them in the
    // order in which a PDF sets them, so that pdf.js puts the marks of such a run before their letters, as in Cairo's
    // PDF. Ghostscript and pypdf read no actual text, and give any run from right to left in the order of the page,
    // as from Cairo's PDF.
    const QStringList ownScripts = printedNames.filter(QRegularExpression("^[^A-Za-z]+$"));
    const QRegularExpression markedRightToLeft("[\\p{Hebrew}\\p{Arabic}\\p{Thaana}]\\p{Mn}");
    const QRegularExpression rightToLeft("[\\p{Hebrew}\\p{Arabic}\\p{Thaana}]");
    for (const Reader reader : readers) {
        const QString text = readBack(reader, ours);
        for (const QString& name : names) {
            const bool asCairo = (reader == Reader::pdfjs && name.contains(markedRightToLeft))
                || ((reader == Reader::ghostscript || reader == Reader::pypdf) && name.contains(rightToLeft));
            if ((ownScripts.contains(name) && !asCairo) || holdsWhole(readBack(reader, cairoDocument(name)), name)) {
                EXPECT_TRUE(holdsWhole(text, name)) << name << " in " << int(reader) << ": " << text;
            }
        }
    }
}

TEST_F(PDF, EachReaderGivesBackALineOfSeveralFontsAsOneLineWhereItDoesSoFromCairo)
{
    // Lisu letters, a hyphen and Latin come from three fonts; the time's colon stands in a run of its own.
    const QString name = "ꓡꓲ - ꓢꓴ Lisu";
    const QString title = name + " got Screen Recording";
    WeeklyReport report = week(0, 0);
    report.alerts.push_back({.appName = MacText(name), .title = MacText(title), .state = "new"});
    report.changes.push_back({.app = "Notes", .text = "Camera", .when = "Tue 10:01"});
    const QByteArray ours = document(report);
    const auto onOneLine = [](const QString& text, const QString& line) {
        return std::ranges::any_of(text.split('\n'), [&](const QString& each) { return holdsWhole(each, line); });
    };
    for (const Reader reader : readers) {
        const QString text = readBack(reader, ours);
        for (const QString& line : {title, QString("10:01")}) {
            if (onOneLine(readBack(reader, cairoDocument(line)), line)) {
                EXPECT_TRUE(onOneLine(text, line)) << line << " in " << int(reader) << ": " << text;
            }
        }
    }
}

TEST_F(PDF, GivesBackAHostileNameWholeAndInItsPlace)
{
    std::vector<HostileName> names = hostileNames;
    names.insert(names.end(), floodedNames.begin(), floodedNames.end());
    WeeklyReport report = week(0, 0);
    for (const auto& [name, seen, turns] : names) {
        report.alerts.push_back({.appName = MacText(name),
            .title = MacText(name) + " got Screen Recording",
            .body = MacText(name) + " can now record your screen.",
            .state = "new"});
    }
    const QByteArray pdf = document(report);
    EXPECT_THAT(mac.log.lines(), IsEmpty());
    QStringList texts = readings(pdf);
    for (const Reader reader : {Reader::mupdf, Reader::pdfjs, Reader::pypdf, Reader::ghostscript})
        texts.append(readBack(reader, pdf).simplified());
    for (qsizetype index = 0; index < texts.size(); ++index) {
        QString text = texts[index];
        // In the page's layout, a wrapped title's row has its state beside the first line.
        text.remove(" To review");
        // Readers mark where text runs from right to left; the name between the marks is whole.
        text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
        // Each reader meets the rows in the order of the page, the unseen text of a line among the rest. pypdf and
        // Ghostscript, the last two, turn a name from right to left, and Ghostscript halves a character beyond the
        // first 65536, as for Cairo's PDF (above).
        const bool turnsNames = index >= texts.size() - 2;
        const bool halves = index == texts.size() - 1;
        qsizetype last = -1;
        for (const auto& [name, seen, turns] : names) {
            if ((turnsNames && turns) || (halves && seen.size() != seen.toUcs4().size()))
                continue;
            EXPECT_EQ(text.count(seen + " got Screen Recording"), 1) << seen << ": " << text;
            EXPECT_EQ(text.count(seen + " can now record your screen."), 1) << seen;
            const qsizetype title = text.indexOf(seen + " got Screen Recording");
            EXPECT_LT(last, title) << seen;
            last = text.indexOf(seen + " can now record your screen.");
            EXPECT_LT(title, last) << seen;
        }
    }
}

TEST_F(PDF, PrintsEmojiInColourWithTheirTextAlsoOnceTheScreenHasShownThem)
{
    const QString name = "Party 🎉";
    RootView screen({}, [&] { return Text(name + " can record").semibold(); });
    User(screen, QSize(300, 40)).settle();
    const QStringList names = QStringList{name} + printedNames.filter(QRegularExpression("\\p{So}|\\x{20E3}"));
    WeeklyReport report = week(0, 0);
    for (const MacText& each : macTexts(names))
        report.alerts.push_back({.appName = each, .title = each + " can record", .state = "new"});
    const QByteArray pdf = document(report);
    // Ghostscript gives back no emoji from Cairo's PDF, and each half of a character beyond the first 65536 from any
    // as a character of its own.
    for (const Reader reader : {Reader::poppler, Reader::mupdf, Reader::pdfjs}) {
        const QString text = readBack(reader, pdf);
        for (const QString& each : names)
            EXPECT_TRUE(holdsWhole(text, each + " can record")) << each << " in " << int(reader) << ": " << text;
    }

    // Where the reader finds the emoji, the page shows the colour font's image.
    const QString boxes = read("pdftotext", {"-bbox", "-f", "1", "-l", "1", "-", "-"}, pdf);
    const auto found =
        QRegularExpression(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">🎉<)re").match(boxes);
    ASSERT_TRUE(found.hasMatch()) << boxes;
    const QRectF box(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
        QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()));
    QProcess render;
    render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-"});
    render.write(pdf);
    render.closeWriteChannel();
    ASSERT_TRUE(render.waitForFinished(-1));
    const QImage page = QImage::fromData(render.readAllStandardOutput(), "PPM");
    ASSERT_FALSE(page.isNull());
    int coloured = 0;
    for (int y = int(box.top()); y <= int(box.bottom()); ++y) {
        for (int x = int(box.left()); x <= int(box.right()); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            coloured += pixel.hsvSaturation() > 100 && pixel.value() > 60;
        }
    }
    EXPECT_GT(coloured, 10);
}

TEST_F(PDF, NamesThatNoFontOfOursDrawsAreSavedWhole)
{
    // Thaana falls to a font that Qt finds for itself; the last, from Unicode 14, to no font at all.
    const QStringList names = {"ދިވެހި", QString::fromUcs4(U"\U0001E7E0\U0001E7E1\U0001E7E2")};
    WeeklyReport report = week(0, 0);
    for (const MacText& name : macTexts(names))
        report.alerts.push_back({.appName = name, .title = name + " can record", .state = "new"});
    ReportPDF::save(
        report, mac.time, mac.files, mac.log, dialogs, [this](const QString& reason) { failures.append(reason); });
    ASSERT_EQ(dialogs.savePanels.size(), 1);
    dialogs.saveAs("/Users/me/Week.pdf");
    const QString text = readBack(Reader::mupdf, mac.bytes("/Users/me/Week.pdf"));
    for (const QString& name : names)
        EXPECT_TRUE(holdsWhole(text, name + " can record")) << text;
    EXPECT_THAT(failures, IsEmpty());
}

TEST_F(PDF, IsSavedWhereTheUserSays)
{
    mac.write("/Users/me/Week.pdf", "last week");
    askToSave();
    EXPECT_THAT(dialogs.savePanels, ElementsAre(Dialogs::SavePanel{"Halvorin 2 – 8 Mar.pdf", "pdf"}));

    EXPECT_THAT(saved, IsEmpty());
    dialogs.saveAs("/Users/me/Week.pdf");
    EXPECT_TRUE(pageTexts(mac.bytes("/Users/me/Week.pdf")).join(' ').contains(alertTitle(0)));
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_THAT(saved, ElementsAre(std::pair(QString("/Users/me/Week.pdf"), true)));
}

TEST_F(PDF, AWriteThatFailsHalfWayIsReportedAndLeavesTheOldFile)
{
    mac.write("/Users/me/Reports/Week.pdf", "last week");
    askToSave();
    {
        const FileSizeLimit limit;
        dialogs.saveAs("/Users/me/Reports/Week.pdf");
    }
    EXPECT_THAT(failures, ElementsAre("File too large"));
    EXPECT_THAT(saved, IsEmpty());
    EXPECT_EQ(mac.bytes("/Users/me/Reports/Week.pdf"), "last week");
    EXPECT_THAT(*mac.files.list("/Users/me/Reports"), ElementsAre("Week.pdf"));
}

} // namespace

} // namespace halvorin::testing
