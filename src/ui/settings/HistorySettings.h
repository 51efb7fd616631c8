#pragma once

#include "base/Observed.h"
#include "ui/kit/core/View.h"

namespace halvorin {

class AppModel;

/// A file's size in decimal units, as the Finder gives it: "Zero KB", "512 bytes", "86 KB", "2.4 MB", "1.25 GB".
QString fileSizeText(qint64 bytes);

/// The tab for how long history is kept, where it lies, and erasing it.
class HistorySettings {
public:
    explicit HistorySettings(AppModel& model);

    View body();

private:
    View lengthRow();
    View eraseRow();
    View eraseDialog();

    AppModel& m_model;
    Observed<qint64> m_historyDays;
    Observed<bool> m_confirmErase;
    /// Whether the last erase worked; absent before the first.
    Observed<std::optional<bool>> m_erased;
};

} // namespace halvorin
