/*
 * Turns a week's report into PDF bytes and hands them to a save dialog. data() asks blocks() for
 * the contents in order, lets Column lay out and measure each block, has pages() spread the
 * heights over pages, and then draws page by page. Printables, heights and page lists are linked
 * only by index, so their order must not change between measuring and drawing. All measuring comes
 * before any page is drawn, because each footer states the total number of pages.
 */
#include "ui/report/ReportPDF.h"

#include "platform/Dialogs.h"
#include "ui/kit/Kit.h"

#include <QPainter>

namespace halvorin::ReportPDF {

namespace {

using Block = ReportExportBlock;

constexpr QSizeF pageSize(800, 1131);
constexpr double margin = 32;
constexpr double gap = 16;
/// The height that a page's blocks may fill, with the gaps between them.
constexpr double room = 1045;
// Blocks start at 32 and may reach 32 + 1045 = 1077, which leaves the 26 units down to 1103 for
// the footer.
constexpr double footerBottom = pageSize.height() - 28;

constexpr size_t alertsPerBlock = 8;
constexpr size_t changesPerBlock = 18;

/// Consecutive slices of `length` items; the last holds what is left.
template <typename Item>
std::vector<std::vector<Item>> chunked(const std::vector<Item>& items, size_t length)
{
    // With 20 items and a length of 8 the slices hold 8, 8 and 4. An empty list gives no slice, so
    // blocks() adds no block for it.
    std::vector<std::vector<Item>> slices;
    for (const Item& item : items) {
        if (slices.empty() || slices.back().size() == length)
            slices.emplace_back();
        slices.back().push_back(item);
    }
    return slices;
}

/// The blocks of one document, laid out.
struct Column {
    const WeeklyReport& report;
    const Fmt fmt;
    const Date now;
    const Files& files;
    /// One for the whole document, which looks up the face of each script once.
    const std::shared_ptr<kit::FontResolver> fonts = std::make_shared<kit::FontResolver>();
    std::vector<Printable> printables;
    std::vector<double> heights;

    void append(const Block& block)
    {
        Printable printable(ReportExportView{report, block, fmt, now}, ReportExportView::width, &files, fonts);
        const double height = printable.size().height();
        // Halving goes on through append() until each part fits or holds a single alert. A block
        // that is too tall even then, or has no alerts to divide, is kept whole.
        if (height > room && block.alerts.size() > 1)
            return appendInHalves(block);
        printables.push_back(std::move(printable));
        heights.push_back(height);
    }

    /// An alert is as tall as its app's name is long, which must not push other alerts over the page's edge.
    void appendInHalves(const Block& block)
    {
        bool first = block.first;
        // Rounding up keeps it to two parts: 5 alerts make 3 and 2, where a length of 2 would make
        // 2, 2 and 1. Only the first part inherits `first`.
        for (auto& half : chunked(block.alerts, (block.alerts.size() + 1) / 2))
            append({.kind = block.kind, .alerts = std::move(half), .first = std::exchange(first, false)});
    }

    void draw(QPainter& painter, const std::vector<size_t>& page) const
    {
        double top = margin;
        for (const size_t index : page) {
            printables[index].draw(painter, {margin, top});
            top += heights[index] + gap;
        }
    }
};

void drawFooter(QPainter& painter, const Column& column, size_t page, size_t pageCount)
{
    const QString text = "Halvorin · " + column.report.rangeShort + " · page " + QString::number(page) + " of "
        + QString::number(pageCount);
    const Printable footer(
        Text(text).size(10).color(Brand::textSecondary), ReportExportView::width, nullptr, column.fonts);
    footer.draw(painter, {margin, footerBottom - footer.size().height()});
}

} // namespace

std::vector<Block> blocks(const WeeklyReport& report)
{
    using Kind = Block::Kind;
    const bool watched = report.watchedDays != 0;
    std::vector<Block> all = {{Kind::header}};
    if (watched)
        all.insert(all.end(), {{Kind::stats}, {Kind::chart}});
    // The header block is always there, so back() is valid, and it is read before the new block
    // goes in: of 10 alerts, the block of 8 gets `first` and the block of 2 does not.
    for (auto& alerts : chunked(report.alerts, alertsPerBlock))
        all.push_back({.kind = Kind::alerts, .alerts = std::move(alerts), .first = all.back().kind != Kind::alerts});
    for (auto& changes : chunked(report.changes, changesPerBlock))
        all.push_back(
            {.kind = Kind::changes, .changes = std::move(changes), .first = all.back().kind != Kind::changes});
    if (watched)
        all.push_back({Kind::apps});
    all.push_back({Kind::footer});
    return all;
}

std::vector<std::vector<size_t>> pages(const std::vector<double>& heights)
{
    std::vector<std::vector<size_t>> all(1);
    double top = 0;
    for (size_t index = 0; index < heights.size(); ++index) {
        // Heights of 500, 500 and 100 put two blocks on the first page (516 + 500 = 1016) and the
        // third on the next (1032 + 100 = 1132). Without the check of the index, a first block
        // taller than `room` would leave an empty page before it.
        if (index > 0 && top + heights[index] > room) {
            all.emplace_back();
            top = 0;
        }
        all.back().push_back(index);
        top += heights[index] + gap;
    }
    return all;
}

std::optional<Document> data(const WeeklyReport& report, const Clock& clock, const Files& files, Log& log)
{
    Column column{report, Fmt(clock), clock.now(), files};
    for (const Block& block : blocks(report))
        column.append(block);
    const auto filled = pages(column.heights);

    PDFDocument document(pageSize, log);
    QPainter& painter = document.painter();
    if (!painter.isActive())
        return std::nullopt;
    for (size_t index = 0; index < filled.size(); ++index) {
        if (index > 0 && !document.newPage())
            return std::nullopt;
        column.draw(painter, filled[index]);
        drawFooter(painter, column, index + 1, filled.size());
    }
    std::optional<QByteArray> bytes = document.finish();
    if (!bytes)
        return std::nullopt;
    return Document{std::move(*bytes), !document.lacksText()};
}

void save(const WeeklyReport& report, const Clock& clock, const Files& files, Log& log, Dialogs& dialogs,
    std::function<void(const QString& reason)> failed, std::function<void(const MacText& path, bool searchable)> saved)
{
    std::optional<Document> document = data(report, clock, files, log);
    if (!document)
        return failed("Its pages could not be drawn");
    // The callback owns the finished bytes, so the report need not last until the user answers.
    dialogs.showSavePanel({"Halvorin " + report.rangeShort + ".pdf", "pdf"},
        [document = std::move(*document), failed = std::move(failed), saved = std::move(saved)](
            const Dialogs::Destination& destination) {
            if (const std::error_code error = destination.write(document.bytes))
                failed(QString::fromStdString(error.message()));
            else if (saved)
                saved(destination.path, document.searchable);
        });
}

} // namespace halvorin::ReportPDF
