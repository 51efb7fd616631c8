#pragma once

#include "app/support/TestHalvorin.h"
#include "insights/WeeklyReport.h"
#include "support/Testing.h"

namespace halvorin {

inline void PrintTo(const TrayState::Notice& notice, std::ostream* stream)
{
    *stream << notice.text;
}

inline void PrintTo(const SourceStatus& row, std::ostream* stream)
{
    *stream << row.label << ": " << row.detail << ", working " << ::testing::PrintToString(row.working);
}

} // namespace halvorin

namespace halvorin::testing {

MATCHER_P(HasText, part, "")
{
    return arg.contains(part);
}

inline auto Says(const QString& part)
{
    return Field(&TrayState::Notice::text, HasText(part));
}

class AppTest : public ::testing::Test, public TestHalvorin {
protected:
    using Window = WindowManager::Kind;
    using Target = AppModel::ReportTarget::Kind;
    using Days = std::chrono::days;

    /// Of the week in which driven time starts, at 09:00 that day.
    static inline const Date monday = utc("2026-03-02");
    static inline const QString dataFolder = TestMac::dataFolder;
    static inline const QString historyFile = dataFolder + "/halvorin.sqlite";

    Date now() const { return mac.time.now(); }
    bool isOpen(Window kind) { return model().windows().window(kind) != nullptr; }
    std::optional<QString> meta(const QString& key) { return history().read(AppDatabase::metaValue, key); }
    AlertState stateOf(const AlertRecord& alert) { return history().read(AppDatabase::alert, *alert.id)->alertState(); }

    void execute(const QString& sql)
    {
        history().write([&](Connection& db) { db.executeScript(sql.toUtf8()); });
    }

    /// Another program holds the history file locked for as long as the connection lives, so it cannot be opened.
    std::unique_ptr<Connection> lockHistory()
    {
        mac.files.createFolder(dataFolder, 0700);
        auto holder =
            std::make_unique<Connection>(mac.files.nativePath(historyFile), Connection::Access::readWrite, 0s);
        holder->executeScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE held (x)");
        return holder;
    }

    /// Makes one kind of statement fail, as a full disk would: refuse("INSERT ON meta").
    void refuse(const QString& statement)
    {
        execute("CREATE TRIGGER refusal BEFORE " + statement + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

} // namespace halvorin::testing
