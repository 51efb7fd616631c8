// Lays out and draws any text as the windows do on screen and as the report does on paper. TextInput.h tells how the
// bytes read.

#include "TextInput.h"
#include "base/ShownName.h"
#include "platform/Log.h"
#include "support/Environment.h"
#include "ui/kit/Kit.h"
#include "ui/kit/text/TextLayout.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <optional>

namespace {

using namespace halvorin;
using fuzz::TextInput;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

/// As the windows and the report show it: as it is, as an app's name alone, or as an app's name in an alert's sentence.
std::vector<TextRun> runsOf(const TextInput& input)
{
    if (input.inSentence) {
        const NamedSentence sentence = ShownName::withName(input.text, " got Screen Recording");
        return {{sentence.name, Brand::textPrimary, Weight::semibold, true}, {sentence.rest}};
    }
    if (input.asName)
        return {{.text = ShownName::isolated(input.text), .isName = true}};
    return {{input.text}};
}

/// The document says in the log when it cannot lay its unseen text over its pages, and a page then loses the text
/// of every line drawn as outlines.
class FailingLog final : public Log {
public:
    void write(Category, Level, const QString& message) override
    {
        fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
};

/// Sized as the text's own node sizes it, drawn with a word selected, and copied whole.
void drawOnScreen(const TextInput& input)
{
    static QImage image(1200, 400, QImage::Format_ARGB32_Premultiplied);
    static kit::FontResolver fonts;
    image.setDevicePixelRatio(2);
    const Theme theme{.dark = input.dark};
    kit::TextLayout layout(fonts, {runsOf(input), input.style, theme, false});
    layout.size(unlimited);
    const QSizeF size = layout.size(input.width);
    const kit::TextLayout::Selection word = layout.wordAt({size.width() / 2, size.height() / 2}, input.width);

    QPainter painter(&image);
    painter.fillRect(QRectF({4, 4}, size), Brand::windowBackground.resolved(theme));
    layout.draw(painter, {4, 4}, input.width, Brand::textPrimary.resolved(theme), word);
    // An ellipsis stands for all that it replaces.
    require(layout.selected(layout.all(input.width), input.width) == layout.text());
}

/// One document for many texts, as the report's has many rows: a page fills, and every few pages the document is
/// finished and the next begun.
class Paper {
public:
    void draw(const TextInput& input)
    {
        View text = StyledText(runsOf(input))
                        .size(input.style.size)
                        .weight(input.style.weight)
                        .monospaced(input.style.monospaced)
                        .lineLimit(input.style.lineLimit, input.style.truncation)
                        .textAlignment(input.style.alignment);
        if (input.style.tabular)
            text = text.tabular();
        const Printable printable(text, input.width);
        if (!m_document)
            m_document.emplace(pageSize, m_log);
        if (m_top + printable.size().height() > pageSize.height() - margin && m_top > margin) {
            if (++m_pages == pagesPerDocument)
                finish();
            else
                require(m_document->newPage());
            m_top = margin;
        }
        printable.draw(m_document->painter(), {margin, m_top});
        m_top += printable.size().height() + 8;
    }

private:
    static constexpr QSizeF pageSize{800, 1131};
    static constexpr double margin = 32;
    static constexpr int pagesPerDocument = 3;

    void finish()
    {
        const std::optional<QByteArray> bytes = m_document->finish();
        require(bytes && bytes->startsWith("%PDF-"));
        m_document.reset();
        m_document.emplace(pageSize, m_log);
        m_pages = 0;
    }

    FailingLog m_log;
    std::optional<PDFDocument> m_document;
    double m_top = margin;
    int m_pages = 0;
};

/// Qt warns of every script that a font cannot shape, and of every glyph that is missing: noise, once per input.
void keepOnlyCritical(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

/// Fontconfig keeps the fonts that it has read where the leak checker does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const testing::Environment environment;
    qInstallMessageHandler(keepOnlyCritical);
    static int count = 1;
    static char name[] = "text_fuzzer";
    static char* arguments[] = {name, nullptr};
    // Neither the application nor the document is ever destroyed: at exit, Qt's own statics that they would still use
    // are gone.
    new QApplication(count, arguments);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Paper& paper = *new Paper;
    const TextInput input = TextInput::fromBytes(QByteArrayView(data, qsizetype(size)));
    drawOnScreen(input);
    paper.draw(input);
    // As between a window's frames: Qt lets go of the fonts that it no longer uses.
    QCoreApplication::processEvents();
    return 0;
}
