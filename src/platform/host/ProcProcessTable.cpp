/*
 * Builds the process list from the numbered folders in /proc and reads each process's name,
 * parent, arguments and program path from the files there. Processes may end at any point between
 * these steps, so a file that has gone leads to a skipped entry or an empty answer.
 */
#include "platform/host/ProcProcessTable.h"

#include "base/FileDescriptor.h"
#include "base/Unicode.h"

#include <fcntl.h>

#include <array>
#include <climits>
#include <filesystem>

namespace halvorin {

namespace {

QByteArray procPath(ProcessID pid, const char* name)
{
    return "/proc/" + QByteArray::number(pid) + '/' + name;
}

/// The kernel makes these files in one piece, so one read gets all of them that fits.
QByteArray readStart(const QByteArray& path, qsizetype length)
{
    const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    QByteArray bytes(length, Qt::Uninitialized);
    // A file that cannot be opened gives an empty array, and one longer than the limit is cut.
    bytes.truncate(file ? ::read(file.get(), bytes.data(), size_t(length)) : 0);
    return bytes;
}

} // namespace

std::vector<ProcessTable::Process> ProcProcessTable::processes() const
{
    std::vector<Process> table;
    std::error_code error;
    // An error while listing turns the iterator into the end, and the entries found so far are
    // returned.
    for (std::filesystem::directory_iterator entry("/proc", error), end; entry != end; entry.increment(error)) {
        // Names that are no number, such as "self", become 0 and are skipped.
        const ProcessID pid = QByteArray(entry->path().filename().c_str()).toInt();
        if (pid <= 0)
            continue;
        // "pid (name) state parent …", where the name may hold blanks and parentheses of its own.
        const QByteArray status = readStart(procPath(pid, "stat"), 128);
        // The first "(" and the last ")" bound the name. In "42 (a (b) c) S 7" they give the name
        // "a (b) c", and the fields after it start with "S" and "7".
        const qsizetype nameStart = status.indexOf('(') + 1;
        const qsizetype nameEnd = status.lastIndexOf(')');
        const QByteArrayList fields = status.mid(nameEnd + 2).split(' ');
        // An empty read has no parentheses and is dropped here, as is a zombie, whose state is
        // "Z".
        if (nameEnd < nameStart || fields.size() < 2 || fields[0] == "Z")
            continue;
        table.push_back(
            {pid, fields[1].toInt(), MacText(Unicode::fromLossyUtf8(status.sliced(nameStart, nameEnd - nameStart))),
                executablePath(pid).value_or(MacText())});
    }
    return table;
}

QList<MacText> ProcProcessTable::arguments(ProcessID pid) const
{
    QByteArray bytes = readStart(procPath(pid, "cmdline"), 64 << 10);
    if (bytes.isEmpty())
        return {};
    // Each argument ends with a null, so the last one would add an empty argument: "ls", null,
    // "-l", null must give two.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return MacText(Unicode::fromLossyUtf8(bytes)).split(QChar::Null);
}

std::optional<MacText> ProcProcessTable::executablePath(ProcessID pid) const
{
    std::array<char, PATH_MAX> buffer;
    const ssize_t length = ::readlink(procPath(pid, "exe"), buffer.data(), buffer.size());
    if (length <= 0)
        return std::nullopt;
    // The kernel's mark on a program that was updated while it runs.
    constexpr QStringView mark = u" (deleted)";
    const QString path = Unicode::fromLossyUtf8({buffer.data(), length});
    return MacText(path.endsWith(mark) ? path.chopped(mark.size()) : path);
}

ProcessID ProcProcessTable::ownProcessID() const
{
    return ::getpid();
}

qint64 ProcProcessTable::ownUserID() const
{
    return ::getuid();
}

} // namespace halvorin
