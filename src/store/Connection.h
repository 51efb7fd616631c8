#pragma once

#include "base/Date.h"
#include "base/MacText.h"
#include "platform/Files.h"
#include "store/Enumerations.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace halvorin {

/// How every database operation fails.
class DatabaseError : public std::runtime_error {
public:
    /// `resultCode` may be an extended one; `systemError` is the errno behind it, if any. `diskAnswer` is the errno
    /// with which the disk refused a write of Halvorin's own beside the file, when SQLite kept none: a full disk or a
    /// broken one, and otherwise zero.
    DatabaseError(int resultCode, const std::string& message, int systemError = 0, int diskAnswer = 0);
    static DatabaseError newerVersion(const QStringList& unknownMigrations);

    /// SQLite's primary result code.
    int resultCode() const { return m_resultCode & 0xff; }
    int extendedResultCode() const { return m_resultCode; }
    QString description() const { return QString::fromUtf8(what()); }
    /// False when the failure says nothing about the file's content: it is locked, the disk is full, and so on.
    bool indicatesDamage() const;
    WriteFailure cause() const;

private:
    int m_resultCode;
    int m_systemError;
    int m_diskAnswer;
    bool m_isFromNewerVersion = false;
};

/// The current row of a query, valid until the query moves on. A value that is not of the wanted type throws.
class Row {
public:
    explicit Row(sqlite3_stmt* statement);

    /// The position of a column, or -1, which reads as NULL.
    int indexOf(std::string_view column) const;

    /// `T` is QString, qint64, double, bool or Date, or an optional of one of them.
    template <typename T>
    T get(int index) const
    {
        T value{};
        decode(index, value);
        return value;
    }

    template <typename T>
    T get(std::string_view column) const
    {
        return get<T>(indexOf(column));
    }

private:
    bool isNull(int index) const;
    [[noreturn]] void fail(int index, const char* wanted) const;

    void decode(int index, QString& value) const;
    void decode(int index, MacText& value) const
    {
        QString text;
        decode(index, text);
        value = MacText(std::move(text));
    }
    void decode(int index, qint64& value) const;
    void decode(int index, double& value) const;
    void decode(int index, bool& value) const;
    void decode(int index, Date& value) const;

    template <typename T>
    void decode(int index, std::optional<T>& value) const
    {
        if (!isNull(index))
            decode(index, value.emplace());
    }

    sqlite3_stmt* m_statement;
};

class Connection;

/// One run of a prepared statement.
class Statement {
public:
    /// Returns the prepared statement to its connection.
    using Release = std::function<void(sqlite3_stmt*)>;

    Statement(const Connection& connection, sqlite3_stmt* prepared, Release release);

    /// Binds the next "?".
    void bind(const QString& text);
    void bind(const char* text) { bind(QString::fromUtf8(text)); }
    /// The database keeps what the Mac said.
    void bind(const MacText& text) { bind(text.characters()); }
    void bind(Date date) { bind(date.storedText()); }
    void bind(std::integral auto number) { bindInteger(qint64(number)); }
    void bind(RawRepresentable auto value) { bind(rawValue(value)); }
    void bind(std::nullopt_t);

    template <typename T>
    void bind(const std::optional<T>& value)
    {
        value ? bind(*value) : bind(std::nullopt);
    }

    /// Moves to the next row; false when there is none.
    bool step();
    Row row() const { return Row(m_prepared.get()); }

private:
    void bindInteger(qint64 number);
    void check(int resultCode) const;

    const Connection& m_connection;
    std::unique_ptr<sqlite3_stmt, Release> m_prepared;
    int m_bound = 0;
};

/// One connection to an SQLite database, used by one thread at a time. A const connection only reads.
/// Statements are prepared once per text, so values belong in the arguments and never in the SQL.
class Connection {
public:
    enum class Access { readOnly, readWrite };

    /// A locked database is tried again for `busyTimeout`. `readWrite` creates a missing file.
    Connection(const QString& nativePath, Access access, Seconds busyTimeout);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    /// For a file that another program wrote, whose schema may be a program of its own. From now on views and virtual
    /// tables cannot be read, and neither a value of more than `longestValue` bytes; a statement fails after about
    /// `mostSteps` steps of SQLite's machine. Nor is the disk then asked, by a write beside the file, whether an error
    /// of SQLite's came from it.
    void distrustContent(int longestValue, int mostSteps);

    /// Runs `block` on one consistent snapshot.
    template <typename Block>
    auto read(Block&& block) const
    {
        const Transaction transaction(*this, "BEGIN");
        return block(*this);
    }

    /// Runs `block` as one transaction, which is rolled back when it throws.
    template <typename Block>
    auto write(Block&& block)
    {
        const Transaction transaction(*this, "BEGIN IMMEDIATE");
        if constexpr (std::is_void_v<std::invoke_result_t<Block, Connection&>>) {
            block(*this);
            transaction.commit();
        } else {
            auto result = block(*this);
            transaction.commit();
            return result;
        }
    }

    template <typename... Arguments>
    Statement query(std::string_view sql, const Arguments&... arguments) const
    {
        Statement statement = prepare(sql);
        (statement.bind(arguments), ...);
        return statement;
    }

    /// The first column of the first row.
    template <typename T, typename... Arguments>
    std::optional<T> fetchValue(std::string_view sql, const Arguments&... arguments) const
    {
        Statement statement = query(sql, arguments...);
        return statement.step() ? statement.row().get<std::optional<T>>(0) : std::nullopt;
    }

    /// The first column of every row.
    template <typename T, typename... Arguments>
    std::vector<T> fetchValues(std::string_view sql, const Arguments&... arguments) const
    {
        std::vector<T> values;
        for (Statement statement = query(sql, arguments...); statement.step();)
            values.push_back(statement.row().get<T>(0));
        return values;
    }

    /// Returns the number of rows that an INSERT, UPDATE or DELETE changed.
    template <typename... Arguments>
    int execute(std::string_view sql, const Arguments&... arguments)
    {
        for (Statement statement = query(sql, arguments...); statement.step();) {
        }
        return changes();
    }

    /// Runs several statements without arguments.
    void executeScript(const char* sql);
    qint64 lastInsertedID() const;
    bool isInTransaction() const;
    /// SQLite opens a file that it may not write for reading only, and it stays so until opened anew.
    bool isReadOnly() const;
    /// Copies the whole database, page by page, into `copy`, through SQLite's backup.
    void backUpInto(Connection& copy) const;

private:
    friend class Statement;

    /// Rolls back whatever was not committed.
    class Transaction {
    public:
        Transaction(const Connection& connection, std::string_view begin);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

        void commit() const;

    private:
        const Connection& m_connection;
    };

    Statement prepare(std::string_view sql) const;
    int changes() const;
    /// Throws what SQLite says of the last call that failed.
    [[noreturn]] void fail() const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_handle;
    /// Since `distrustContent`: the file is another program's, and its folder is read and nothing more.
    bool m_readsAnotherProgramsFile = false;
    /// Prepared statements by their text; null while one is running.
    mutable std::map<std::string, sqlite3_stmt*, std::less<>> m_cache;
};

} // namespace halvorin
