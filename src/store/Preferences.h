#pragma once

#include "base/Calendar.h"
#include "platform/UserDefaults.h"
#include "store/Enumerations.h"

namespace halvorin {

/// The user's settings, typed. Nothing is cached: every copy sees a change at once. A setting that is missing or of
/// another kind reads as its default.
class Preferences {
public:
    explicit Preferences(UserDefaults& defaults);

    UserDefaults& defaults() const { return *m_defaults; }

    /// 30 by default.
    qint64 historyDays() const;
    void setHistoryDays(qint64 days);
    /// The Monday from which the history is kept: weeks go whole or not at all.
    Date oldestKeptWeek(Date now, const Calendar& calendar) const;

    /// On by default.
    bool alertEnabled(AlertType type) const;
    void setAlertEnabled(bool enabled, AlertType type);

    /// On by default.
    bool reportNotification() const;
    void setReportNotification(bool wanted);

    bool onboardingDone() const;
    void setOnboardingDone();

    bool loginItemOffered() const;
    void setLoginItemOffered();

private:
    UserDefaults* m_defaults;
};

} // namespace halvorin
