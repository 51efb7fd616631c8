/*
 * Opens the history and turns each way that can fail into a state the model can show. `open` works
 * through the causes in turn: a second try, a separate file beside a newer version's, or a fresh
 * file in place of a damaged one. What remains is an empty `History` that carries its cause.
 */
#include "app/History.h"

namespace halvorin {

namespace {

constexpr auto damagedMark = "damaged_notice";

Expected<History, DatabaseError> tryToOpen(
    const Platform& platform, bool isTestRun, AppDatabase::HistoryFile file = AppDatabase::HistoryFile::usual)
{
    try {
        const AppDatabase database(
            isTestRun ? AppDatabase::openInMemory() : AppDatabase::openWriter(platform.files, file));
        // The result is not needed, but a database that opens and then fails here counts as not
        // opened.
        database.firstRunDate(platform.clock.now());
        return History(database);
    } catch (const DatabaseError& error) {
        return error;
    }
}

} // namespace

History History::open(const Platform& platform, bool isTestRun, std::optional<WriteFailure> lastFailure)
{
    auto opened = tryToOpen(platform, isTestRun);
    if (opened)
        return *opened;
    // Each cause once, also when a second try at this start fails as the first did.
    const auto logFailure = [&](const DatabaseError& error) {
        // Stores the new cause while comparing it with the previous one, so two `notOwnFile`
        // failures in a row log one line.
        if (error.cause() == std::exchange(lastFailure, error.cause()))
            return;
        platform.log.write(
            Log::Category::app, Log::Level::error, "Could not open the history database: " + error.description());
    };
    logFailure(opened.error());
    // Opening moves aside what stands in place of the file, so a link that came after that has gone at a second try.
    if (opened.error().cause() == WriteFailure::notOwnFile) {
        opened = tryToOpen(platform, isTestRun);
        if (opened)
            return *opened;
        logFailure(opened.error());
    }

    if (opened.error().cause() == WriteFailure::newerVersion) {
        platform.log.write(Log::Category::app, Log::Level::notice,
            "A newer version of Halvorin wrote the history, which stays as it was; this version keeps its own beside "
            "it");
        auto beside = tryToOpen(platform, isTestRun, AppDatabase::HistoryFile::beside);
        if (!beside)
            logFailure(beside.error());
        // If the one beside fails too, this is an empty history that still knows of the newer one.
        History history = beside.valueOr({});
        history.m_keepsNewerHistory = true;
        history.m_openFailure = beside ? std::nullopt : std::optional(beside.error().cause());
        return history;
    }

    // The order matters: the file is moved only when this is no test run and the error points to
    // damage.
    if (isTestRun || !opened.error().indicatesDamage()
        || !AppDatabase::moveDamagedAside(platform.clock.now(), platform.clock.calendar(), platform.files)) {
        History none;
        none.m_openFailure = opened.error().cause();
        return none;
    }
    const auto fresh = tryToOpen(platform, isTestRun);
    if (!fresh) {
        History none;
        none.m_openFailure = fresh.error().cause();
        return none;
    }
    // Kept in the new database, so the notice outlasts a restart until it is acknowledged.
    fresh->write(AppDatabase::setMetaValue, damagedMark, "1");
    return *fresh;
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
    // A failed read gives an empty value and so counts as not replaced.
    return read(AppDatabase::metaValue, damagedMark) == "1";
}

void History::acknowledgeReplacement() const
{
    write(AppDatabase::setMetaValue, damagedMark, "");
}

} // namespace halvorin
