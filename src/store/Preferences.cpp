/*
 * Reads and writes the settings straight through a `UserDefaults` that the caller owns and must
 * keep alive, since only its address is held. A getter and its setter share one key, and the
 * getter supplies the default.
 */
#include "store/Preferences.h"

namespace halvorin {

namespace {

constexpr auto historyDaysKey = "historyDays";
constexpr auto reportNotificationKey = "reportNotification";
constexpr auto onboardingDoneKey = "onboardingDone";
constexpr auto loginItemOfferedKey = "loginItemOffered";

// For `mic` the key is "alert.mic", so a changed raw value would leave the stored choice behind,
// and the type would read as enabled again.
QString alertKey(AlertType type)
{
    return "alert." + rawValue(type);
}

} // namespace

Preferences::Preferences(UserDefaults& defaults)
    : m_defaults(&defaults)
{
}

qint64 Preferences::historyDays() const
{
    return m_defaults->integer(historyDaysKey).value_or(30);
}

// Stored as given: the range is applied only in `oldestKeptWeek`.
void Preferences::setHistoryDays(qint64 days)
{
    m_defaults->set(historyDaysKey, days);
}

// With 30 days, a Thursday leads back to a Tuesday, and so to the Monday 31 days before. A
// negative setting counts as 0, which still keeps the current week.
Date Preferences::oldestKeptWeek(Date now, const Calendar& calendar) const
{
    // A setting that was edited by hand must not lead into the future, or beyond the calendar.
    return calendar.startOfWeek(now - std::chrono::days(std::clamp<qint64>(historyDays(), 0, 36'500)));
}

bool Preferences::alertEnabled(AlertType type) const
{
    return m_defaults->boolean(alertKey(type)).value_or(true);
}

void Preferences::setAlertEnabled(bool enabled, AlertType type)
{
    m_defaults->set(alertKey(type), enabled);
}

bool Preferences::reportNotification() const
{
    return m_defaults->boolean(reportNotificationKey).value_or(true);
}

void Preferences::setReportNotification(bool wanted)
{
    m_defaults->set(reportNotificationKey, wanted);
}

bool Preferences::onboardingDone() const
{
    return m_defaults->boolean(onboardingDoneKey).value_or(false);
}

void Preferences::setOnboardingDone()
{
    m_defaults->set(onboardingDoneKey, true);
}

bool Preferences::loginItemOffered() const
{
    return m_defaults->boolean(loginItemOfferedKey).value_or(false);
}

void Preferences::setLoginItemOffered()
{
    m_defaults->set(loginItemOfferedKey, true);
}

} // namespace halvorin
