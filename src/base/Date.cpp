#include "base/Date.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace halvorin {

namespace {

namespace chrono = std::chrono;

// In a pattern each run of zeros is a field, in the order of `fields`; the rest stands for itself.
constexpr std::string_view storedPattern = "0000-00-00 00:00:00.000";
constexpr std::string_view isoPattern = "0000-00-00T00:00:00Z";
constexpr std::array fields = {&DateParts::year, &DateParts::month, &DateParts::day, &DateParts::hour,
    &DateParts::minute, &DateParts::second, &DateParts::millisecond};

chrono::sys_days civilDay(const DateParts& parts)
{
    const auto firstOfMonth = chrono::year(parts.year) / chrono::month(unsigned(parts.month)) / 1;
    return chrono::sys_days(firstOfMonth) + chrono::days(parts.day - 1);
}

QString format(Date date, std::string_view pattern)
{
    const auto parts = DateParts::inUtc(std::clamp(date, Date::distantPast(), Date::distantFuture()));
    QString text = QString::fromLatin1(pattern.data(), qsizetype(pattern.size()));
    auto field = fields.begin();
    for (size_t start = 0; start < pattern.size(); ++field) {
        const size_t end = std::min(pattern.find_first_not_of('0', start), pattern.size());
        size_t position = end;
        for (int value = parts.**field; value > 0; value /= 10)
            text[qsizetype(--position)] = QChar(u'0' + value % 10);
        start = end + 1;
    }
    return text;
}

char16_t codeUnit(QChar character)
{
    return character.unicode();
}

char16_t codeUnit(char character)
{
    return static_cast<unsigned char>(character);
}

// Parsed by hand because a week's report decodes tens of thousands of dates.
std::optional<Date> parse(QAnyStringView text, std::string_view pattern)
{
    if (size_t(text.size()) != pattern.size())
        return std::nullopt;
    DateParts parts{0, 0, 0};
    const bool matches = text.visit([&](auto view) {
        auto field = fields.begin();
        for (size_t i = 0; i < pattern.size(); ++i) {
            const char16_t unit = codeUnit(view.data()[i]);
            if (pattern[i] == '0' && unit >= u'0' && unit <= u'9')
                parts.** field = parts.**field * 10 + (unit - u'0');
            else if (pattern[i] != '0' && unit == pattern[i])
                ++field;
            else
                return false;
        }
        return true;
    });
    const auto day = chrono::year(parts.year) / parts.month / parts.day;
    if (!matches || !day.ok() || parts.hour > 23 || parts.minute > 59 || parts.second > 59)
        return std::nullopt;
    return parts.asUtc();
}

} // namespace

Date Date::fromSeconds(double since1970)
{
    const auto earliest = double(distantPast().m_milliseconds);
    const auto latest = double(distantFuture().m_milliseconds);
    return Date(std::llround(std::fmin(std::fmax(since1970 * 1000, earliest), latest)));
}

QString Date::storedText() const
{
    return format(*this, storedPattern);
}

std::optional<Date> Date::fromStoredText(QAnyStringView text)
{
    return parse(text, storedPattern);
}

QString Date::isoText() const
{
    return format(*this, isoPattern);
}

std::optional<Date> Date::fromIsoText(QAnyStringView text)
{
    return parse(text, isoPattern);
}

DateParts DateParts::inUtc(Date date)
{
    const chrono::sys_time<chrono::milliseconds> instant{chrono::milliseconds(date.millisecondsSince1970())};
    const auto midnight = chrono::floor<chrono::days>(instant);
    const chrono::year_month_day day(midnight);
    const chrono::hh_mm_ss time(instant - midnight);
    return {int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())), int(time.hours().count()),
        int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count())};
}

Date DateParts::asUtc() const
{
    const auto instant = civilDay(*this) + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second)
        + chrono::milliseconds(millisecond);
    return Date::fromMilliseconds(instant.time_since_epoch().count());
}

int DateParts::weekday() const
{
    return int(chrono::weekday(civilDay(*this)).c_encoding()) + 1;
}

} // namespace halvorin
