#include "app/History.h"

namespace halvorin {

namespace {

constexpr auto damagedMark = "damaged_notice";

Expected<History, DatabaseError> tryToOpen(const Platform& platform, bool isTestRun)
{
    try {
        const AppDatabase database(isTestRun ? AppDatabase::openInMemory() : AppDatabase::openWriter(platform.files));
        database.firstRunDate(platform.clock.now());
        return History(database);
    } catch (const DatabaseError& error) {
        return error;
    }
}

} // namespace

History History::open(const Platform& platform, bool isTestRun)
{
    const auto opened = tryToOpen(platform, isTestRun);
    if (opened)
        return *opened;
    platform.log.write(
        Log::Category::app, Log::Level::error, "Could not open the history database: " + opened.error().description());

    if (isTestRun || !opened.error().indicatesDamage()
        || !AppDatabase::moveDamagedAside(platform.clock.now(), platform.clock.calendar(), platform.files))
        return {};
    const History fresh = tryToOpen(platform, isTestRun).valueOr({});
    fresh.write(AppDatabase::setMetaValue, damagedMark, "1");
    return fresh;
}

std::optional<Date> History::knownFirstRunDate(Date now) const
{
    std::optional<Date> date;
    attempt([&] { date = m_database->firstRunDate(now); });
    return date;
}

bool History::erase(Date now) const
{
    return attempt([&] { m_database->eraseHistory(now); });
}

bool History::wasReplaced() const
{
    return read(AppDatabase::metaValue, damagedMark) == "1";
}

void History::acknowledgeReplacement() const
{
    write(AppDatabase::setMetaValue, damagedMark, "");
}

} // namespace halvorin
