#pragma once

#include "ui/report/ReportExportView.h"

namespace halvorin {

class Clock;
class Dialogs;
class Files;
class Log;

/// A week as a document of pages: always light, with text that can be selected and searched. Main thread only.
namespace ReportPDF {

/// What the document holds, in order. Long lists are cut into several blocks.
std::vector<ReportExportBlock> blocks(const WeeklyReport& report);

/// Fills page after page with whole blocks of these heights, and gives each page's blocks by their indices. A block
/// that is taller than a page has one to itself.
std::vector<std::vector<size_t>> pages(const std::vector<double>& heights);

struct Document {
    QByteArray bytes;
    /// Whether a reader can find and copy all the text that its pages show.
    bool searchable = true;
};

/// Nothing when the document cannot be made. App icons come from `files`; what went wrong on the way goes to `log`.
std::optional<Document> data(const WeeklyReport& report, const Clock& clock, const Files& files, Log& log);

/// Makes the document at once, and asks the user where to save it. When it cannot be saved, the file that it was to
/// replace stays as it was, and `failed` gets the reason; once it is written, `saved` learns where, and whether it is
/// `Document::searchable`. Either may be long after this call has returned.
void save(const WeeklyReport& report, const Clock& clock, const Files& files, Log& log, Dialogs& dialogs,
    std::function<void(const QString& reason)> failed,
    std::function<void(const MacText& path, bool searchable)> saved = {});

} // namespace ReportPDF

} // namespace halvorin
