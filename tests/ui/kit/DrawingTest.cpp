/*
 * Renders parts of the UI kit off screen and compares what comes out: single pixels, whole
 * pictures, or the text that a PDF gives back. Views become images either directly through
 * Printable or through a RootView that a simulated User looks at. The app icon tests write bundles
 * into a TestMac's file system, with icon files put together byte by byte, and then ask for the
 * icon of the bundle's path. Colours are chosen so that one sampled pixel tells which source was
 * drawn.
 */
#include "support/TestMac.h"
#include "ui/kit/Kit.h"
#include "ui/kit/style/AppIcons.h"
#include "ui/support/User.h"

#include <QBuffer>
#include <QIcon>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryFile>
#include <QtEndian>

#include <numeric>

namespace halvorin::testing {
namespace {

// The opaque format and the white ground fill every pixel, so two pictures can be compared with ==
// and differ only where the view drew something else.
QImage pictureOf(const View& view)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Printable(view, 40).draw(painter, {});
    return image;
}

TEST(Brand, OnlyLinesFollowIncreaseContrast)
{
    // The line goes from black at alpha 0x1f, about 12%, to white at alpha 0x80, about half. The
    // hover fill must come out the same as in plain dark mode.
    const Theme contrast{.dark = true, .increaseContrast = true};
    EXPECT_EQ(Brand::line.resolved({}).name(QColor::HexArgb), "#1f000000");
    EXPECT_EQ(Brand::line.resolved(contrast).name(QColor::HexArgb), "#80ffffff");
    EXPECT_EQ(Brand::hoverFill.resolved(contrast), Brand::hoverFill.resolved({.dark = true}));
}

TEST(Brand, TheMenuBarMarkShowsItsFourStates)
{
    for (const bool alert : {false, true}) {
        for (const bool filled : {false, true}) {
            const QIcon icon = Brand::menuBarImage(alert, filled, true);
            const QImage image = icon.pixmap(36).toImage();
            // Qt hands a mask icon to the system to be recoloured, which would lose the amber dot
            // checked below. So the icon is a mask only without an alert.
            EXPECT_EQ(icon.isMask(), !alert);
            EXPECT_EQ(image.pixelColor(4, 18), QColor(Qt::white));
            const QColor outline = image.pixelColor(2, 18);
            EXPECT_TRUE(outline.alpha() > 100 && outline.lightness() < 50);
            // In the 36-pixel picture the middle and a point left of it swap: filled leaves the
            // middle clear and paints at x = 10, unfilled does the reverse.
            EXPECT_EQ(image.pixelColor(18, 18).alpha(), filled ? 0 : 255);
            EXPECT_EQ(image.pixelColor(10, 18).alpha(), filled ? 255 : 0);
            EXPECT_EQ(image.pixelColor(31, 5) == QColor(0xF5A524), alert);
        }
    }
}

TEST(Symbol, EveryNameDrawsAnIconOfItsOwn)
{
    // The picture of an unknown name goes in first, so a listed name that draws just that fails in
    // the same way as two names that share a drawing.
    std::vector<QImage> pictures{pictureOf(Symbol("no.such.symbol"))};
    for (const QString& name : symbolNames()) {
        const QImage picture = pictureOf(Symbol(name).size(30));
        EXPECT_EQ(std::ranges::count(pictures, picture), 0) << name;
        pictures.push_back(picture);
    }
    for (const AlertType type : allCases<AlertType>)
        EXPECT_THAT(symbolNames(), Contains(Brand::symbol(type)));
    for (const Sensor sensor : allCases<Sensor>)
        EXPECT_THAT(symbolNames(), Contains(Brand::symbol(sensor)));
}

TEST(Button, ShowsHoverAndDisabling)
{
    RootView root({}, [] {
        return VStack(0, {Button("On", PrimaryButtonStyle{}, {}), Button("Off", PrimaryButtonStyle{}, {}).disabled()});
    });
    User user(root, QSize(100, 100));
    const auto fillWhenHovering = [&](const QString& name) {
        user.hover(name);
        // The sample is taken 4 pixels in from the left edge, at half height, to hit the button's
        // fill and not its label.
        const QRect rect = user.control(name).rect;
        return user.picture().pixelColor(rect.left() + 4, rect.center().y()).red();
    };
    // Hovering takes 10 off the red of 0x1D, giving 19. The disabled button ignores the pointer
    // and is blended at 45% over white: 0.45 * 29 + 0.55 * 255 is about 153.
    EXPECT_EQ(fillWhenHovering("On"), 0x1D - 10);
    EXPECT_NEAR(fillWhenHovering("Off"), 0.45 * 0x1D + 0.55 * 255, 2);
}

TEST(Printable, APDFGivesBackEveryRowAndEveryCharacter)
{
    const QStringList lines{
        "5 – 11 January 2026", "09:00–09:05", "Halvorin · page 1 of 2", "<b>A (3x4) -> [B]: 1-2 @C"};
    std::vector<int> numbers(50);
    std::iota(numbers.begin(), numbers.end(), 0);
    const View rows = LazyList(numbers, std::identity(), [](int n) { return Text("Row " + QString::number(n)); });
    const Printable page(
        VStack(Align::leading, 4, {forEach(lines, Text), rows}).size(12.5).tabular().outlinedBox(2), 500);

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    {
        QPdfWriter writer(&file);
        // At 72 dots per inch one painter unit is one point, so the page width of 500 and the
        // margin of 32 fit an A3 sheet, 842 points wide.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A3));
        // Declared after the writer, the painter is destroyed first, which finishes the document.
        // Both must be gone before the file is closed and read by pdftotext.
        QPainter painter(&writer);
        page.draw(painter, {32, 32});
    }
    file.close();
    QProcess reader;
    reader.start("pdftotext", {file.fileName(), "-"});
    ASSERT_TRUE(reader.waitForFinished());
    const QStringList found = QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
    // Whole lines are compared, so a character that is lost or replaced fails. Row 49 is the last
    // of the lazy list and shows that printing goes to its end.
    EXPECT_THAT(found, ::testing::IsSupersetOf(lines + QStringList{"Row 0", "Row 49"}));
}

QByteArray png(int side, QColor color)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

// One block of an icns file: a four-byte type, a big-endian length that counts these eight bytes
// of header too, and the body. A ten-byte body thus states 18. Passing `length` states another
// number without changing the body.
QByteArray chunk(const QByteArray& type, const QByteArray& body, std::optional<quint32> length = {})
{
    const quint32 stated = qToBigEndian(length.value_or(quint32(body.size() + 8)));
    return type + QByteArray(reinterpret_cast<const char*>(&stated), 4) + body;
}

void installApp(TestMac& mac, const QByteArray& iconName)
{
    mac.write("/A.app/Contents/Info.plist",
        "<plist><dict><key>CFBundleIconFile</key><string>" + iconName + "</string></dict></plist>");
}

TEST(AppIcon, ShowsTheBundlesIconWhileItIsThere)
{
    TestMac mac;
    installApp(mac, "Icon");
    // The icon wanted at 32 has to come from the red 256-pixel picture, neither the small green
    // one nor the largest, blue one. The first block holds no PNG and must not stop the search.
    mac.write("/A.app/Contents/Resources/Icon.icns",
        chunk("icns",
            chunk("is32", "old bitmap") + chunk("icp4", png(16, Qt::green)) + chunk("ic08", png(256, Qt::red))
                + chunk("ic09", png(512, Qt::blue))));
    // The number itself is not shown. Reading it in the body makes each set() build the view
    // again, after the files have changed.
    Observed<int> revision;
    RootView root({.files = &mac.files}, [&] { return revision.get(), AppIcon("/A.app", "e\u0301clair", 32, true); });
    User user(root, QSize(40, 40));
    EXPECT_EQ(user.picture().pixelColor(16, 16), QColor(Qt::red));

    ASSERT_FALSE(mac.files.move("/A.app", "/B.app"));
    revision.set(1);
    // Without the bundle the first letter of the name stands in. The letter is an e followed by a
    // combining accent, and both must stay together when it is capitalised.
    EXPECT_THAT(user.texts(), ElementsAre("E\u0301"));

    ASSERT_FALSE(mac.files.move("/B.app", "/A.app"));
    // This time the .icns file holds a bare PNG, so its contents decide how it is read. Yellow
    // also shows that the red icon from before is not reused.
    mac.write("/A.app/Contents/Resources/Icon.icns", png(20, Qt::yellow));
    revision.set(2);
    EXPECT_EQ(user.picture().pixelColor(16, 16), QColor(Qt::yellow));
}

TEST(AppIcon, RefusesHostileFiles)
{
    const QByteArray good = png(16, Qt::red);
    const std::pair<const char*, QByteArray> cases[] = {
        {"no length", chunk("icns", chunk("ic07", good, 0))},
        {"a length beyond the file", chunk("icns", chunk("ic07", good, 0xFFFFFFF0))},
        {"cut off", good.left(30)},
        {"too large", png(2049, Qt::red)},
        {"another format", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"},
        {"only a header", "icns"},
    };
    TestMac mac;
    installApp(mac, "Icon.icns");
    for (const auto& [what, bytes] : cases) {
        mac.write("/A.app/Contents/Resources/Icon.icns", bytes);
        // A new AppIcons for each case keeps an earlier result from answering for the file just
        // written.
        EXPECT_TRUE(AppIcons(mac.files).icon("/A.app").isNull()) << what;
    }
    mac.write("/private.png", good);
    // From /A.app/Contents/Resources, three steps up lead to the root, where a well-formed PNG
    // lies. The name alone is the ground for refusing it.
    installApp(mac, "../../../private.png");
    EXPECT_TRUE(AppIcons(mac.files).icon("/A.app").isNull());
}

} // namespace
} // namespace halvorin::testing
