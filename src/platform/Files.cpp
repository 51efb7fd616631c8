#include "platform/Files.h"

#include "platform/MacTextForPlatform.h"

#include <cerrno>

namespace halvorin {

namespace {

QString described(FileInfo::Kind kind)
{
    switch (kind) {
    case FileInfo::Kind::link: return "a link";
    case FileInfo::Kind::folder: return "a folder";
    case FileInfo::Kind::regular: return "a file";
    case FileInfo::Kind::other: break;
    }
    return "something that is not a file";
}

} // namespace

Expected<FileInfo> Files::info(const MacText& path) const
{
    return info(forPlatform(path));
}

Expected<QByteArray> Files::read(const MacText& path, qint64 sizeLimit) const
{
    return read(forPlatform(path), sizeLimit);
}

WriteFailure writeFailure(std::error_code error)
{
    const std::error_condition condition = error.default_error_condition();
    if (!error || condition.category() != std::generic_category())
        return WriteFailure::other;
    switch (condition.value()) {
    // A limit on the size of files, as a quota or a full disk, is no room either.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::noSpace;
    case EROFS: return WriteFailure::readOnly;
    case EACCES:
    case EPERM: return WriteFailure::notPermitted;
    case EIO: return WriteFailure::diskError;
    // A link, a file where a folder belongs, or a folder where a file does.
    case ELOOP:
    case EEXIST:
    case ENOTDIR:
    case EISDIR: return WriteFailure::notOwnFile;
    default: return WriteFailure::other;
    }
}

std::optional<SetAside> Files::claim(
    const QString& path, FileInfo::Kind kind, const std::function<bool(const QString& path)>& keepOwn)
{
    const auto entry = entryInfo(path);
    if (!entry || (entry->kind == kind && (kind != FileInfo::Kind::regular || entry->links <= 1)))
        return std::nullopt;
    SetAside found{path, entry->kind == kind ? "a file with more than one name" : described(entry->kind)};
    if (entry->kind == kind && keepOwn && keepOwn(path)) {
        found.copied = true;
        const std::scoped_lock lock(m_found->mutex);
        m_found->setAside.push_back(found);
        return found;
    }
    // A name that is taken is never replaced, so the next free one is looked for.
    for (int number = 1; number <= 100; ++number) {
        found.failure = move(path, path + ".set-aside-" + QString::number(number));
        if (found.failure != std::errc::file_exists)
            break;
    }
    if (!found.failure) {
        const std::scoped_lock lock(m_found->mutex);
        m_found->setAside.push_back(found);
    }
    return found;
}

std::optional<SetAside> Files::claimKeeping(
    const QString& path, qint64 sizeLimit, const std::function<bool(const QByteArray&)>& isOwn)
{
    return claim(path, FileInfo::Kind::regular, [&](const QString& own) {
        const auto bytes = read(own, sizeLimit);
        // Written anew and renamed over the name, so that the other name keeps what it held.
        if (!bytes || !isOwn(*bytes) || writeAtomically(own, *bytes, 0600))
            return false;
        setMode(own, 0600);
        return true;
    });
}

std::optional<QString> Files::linkOnTheWay(const QString& path) const
{
    const QString home = this->home();
    if (!path.startsWith(home + '/'))
        return std::nullopt;
    for (qsizetype slash = path.indexOf('/', home.size() + 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        if (entryInfo(path.left(slash)).valueOr({}).kind == FileInfo::Kind::link)
            return path.left(slash);
    }
    return std::nullopt;
}

std::vector<SetAside> Files::setAside() const
{
    const std::scoped_lock lock(m_found->mutex);
    return m_found->setAside;
}

} // namespace halvorin
