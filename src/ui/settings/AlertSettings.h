#pragma once

#include "base/Observed.h"
#include "store/Enumerations.h"
#include "ui/kit/core/View.h"

namespace halvorin {

class AppModel;
struct AlertRecord;

/// The tab for which changes notify the user, and for taking back "It's fine" and the silencing of an app.
class AlertSettings {
public:
    explicit AlertSettings(AppModel& model)
        : m_model(model)
    {
    }

    View body();

private:
    View typeRow(AlertType type);
    View weeklyReportSection();
    View fineSection();
    View fineRow(const AlertRecord& alert);
    View silencedSection();

    AppModel& m_model;
    // What the user has flipped here. The preferences themselves tell nobody of a change.
    Observed<std::map<AlertType, bool>> m_switches;
    Observed<std::optional<bool>> m_reportNotification;
    /// What the last "Alert me again" did, said as it happens.
    Observed<QString> m_outcome;
};

} // namespace halvorin
