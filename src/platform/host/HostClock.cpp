/*
 * Answers each question from the system's clocks and settings, remembering only the hour style.
 */
#include "platform/host/HostClock.h"

#include <QDateTime>
#include <QLocale>

#include <ctime>

namespace halvorin {

Date HostClock::now() const
{
    return Date::fromMilliseconds(QDateTime::currentMSecsSinceEpoch());
}

Seconds HostClock::sinceBoot() const
{
    // Unlike CLOCK_MONOTONIC, this also counts time spent suspended.
    timespec time = {};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

Calendar HostClock::calendar() const
{
    return Calendar(QTimeZone::systemTimeZone());
}

bool HostClock::uses24Hour() const
{
    // Worked out once per process: "13:00" contains the locale's 13, "1:00 PM" does not.
    static const bool showsThirteen =
        QLocale::system().toString(QTime(13, 0), QLocale::ShortFormat).contains(QLocale::system().toString(13));
    return showsThirteen;
}

} // namespace halvorin
