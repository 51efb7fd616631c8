#pragma once

#include "store/Connection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace halvorin {

/// An open database with one writer and, on disk, any number of readers beside it. May be used on any thread.
class DatabaseWriter {
public:
    struct Migration {
        const char* identifier;
        void (*run)(Connection&);
    };

    /// Opens or creates the file; `migrate` puts it in WAL mode.
    explicit DatabaseWriter(const QString& nativePath);
    /// A database in memory, whose one connection serves reads and writes in turn.
    DatabaseWriter();

    template <typename Block>
    auto read(Block&& block)
    {
        if (m_path.isEmpty()) {
            const std::scoped_lock lock(m_writerMutex);
            return m_writer->isInTransaction() ? block(std::as_const(*m_writer)) : m_writer->read(block);
        }
        return borrowReader()->read(block);
    }

    template <typename Block>
    auto write(Block&& block)
    {
        const std::scoped_lock lock(m_writerMutex);
        checkStillInPlace();
        reopenWhenReadOnly();
        return m_writer->write(block);
    }

    /// Runs the migrations that the file has not had yet, each in a transaction of its own. A file with migrations that
    /// are not among these was written by a newer version: it is not written to, and `DatabaseError::newerVersion`
    /// is thrown.
    void migrate(std::span<const Migration> migrations);
    /// Rebuilds the file and empties the write-ahead log, so that neither holds deleted content any more.
    void vacuum();

private:
    using BorrowedReader = std::unique_ptr<Connection, std::function<void(Connection*)>>;

    BorrowedReader borrowReader();
    /// A file that could only be read when it was opened may have become writable since.
    void reopenWhenReadOnly();
    /// Before another connection opens the files by their names: they are still the ones that were opened, and none
    /// has gained a name elsewhere, so that nothing put in their place while Halvorin runs is read or written.
    void checkFilesAreOwn() const;
    /// What is written to a file that was moved away, or whose disk went, is found by no one, so a write waits until
    /// the file that is open is at its path again.
    void checkStillInPlace() const;

    QString m_path;
    /// The file that was opened.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::recursive_mutex m_writerMutex;
    std::unique_ptr<Connection> m_writer;
    // Declared after the writer so that it closes last: only a writer can fold the log into the file.
    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<Connection>> m_idleReaders;
};

} // namespace halvorin
