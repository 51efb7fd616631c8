/*
 * Finds the names of the MCP servers in a tool's configuration file. `mcpServers` checks the path,
 * takes the file's revision and answers from the cache when that revision is known; otherwise it
 * reads the file, has `serverNames` judge the text and stores the outcome. Throughout, an empty
 * list means that there are no servers, and an empty optional that nothing can be said.
 */
#include "base/Unicode.h"
#include "readers/CLIAgents.h"
#include "readers/Clipping.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace halvorin::CLIAgents {

namespace {

using MCPSource = AICatalog::CLITool::MCPSource;

constexpr qint64 largestFile = 4'999'999;
// Each server that comes or goes is a line of the history.
constexpr qsizetype mostServers = 1000;
// Names are both cut and shown by this length, so the two calls that use it must change together.
constexpr qsizetype longestName = 128;

ServerNames namesInJson(const QString& text, const QString& key)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A missing member, or one that is no object, reads as an empty object and adds no names. The
    // loop adds the servers listed under each member of "projects"; repeats are removed in
    // `serverNames`.
    QStringList names = root[key].toObject().keys();
    for (const QJsonValue project : root[u"projects"].toObject())
        names += project[key].toObject().keys();
    return names;
}

/// The first key of what follows "[servers." on a line: "a.b" for `"a.b".env] # note`. Empty when the line does not
/// end as a table line does.
QString firstTomlKey(QStringView rest)
{
    // For `a.env.x]` this holds "a" and then "a", "envx"; only the first is returned.
    QStringList keys(1); // The first, and then all the others as one.
    QChar quote;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar character = rest[i];
        if (!quote.isNull()) {
            // Only double quotes know escapes, and only `\"` and `\\` are undone; others stay as
            // written. Dots and brackets inside quotes belong to the key.
            const QStringView pair = rest.mid(i, 2);
            if (character == quote)
                quote = QChar();
            else
                keys.last() += quote == u'"' && (pair == u"\\\"" || pair == u"\\\\") ? rest[++i] : character;
        } else if (character == u'"' || character == u'\'') {
            quote = character;
        } else if (character == u']') {
            const QStringView after = rest.sliced(i + 1).trimmed();
            return after.isEmpty() || after.startsWith(u'#') ? keys.first() : QString();
        } else if (character == u'.') {
            // Grows the list once. Later dots leave it at two, so that nothing after the first key
            // can alter it.
            keys.resize(keys.first().isEmpty() ? 1 : 2);
        } else if (!character.isSpace()) {
            keys.last() += character;
        }
    }
    return {};
}

QStringList namesInToml(const QString& text, const QString& key)
{
    // The dot keeps out the table `[servers]` itself and longer names such as `[serversOld.x]`.
    // `[servers.a]` and `[servers.a.env]` both yield "a".
    const QString prefix = '[' + key + '.';
    QStringList names;
    for (const QStringView rawLine : text.tokenize(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (!line.startsWith(prefix))
            continue;
        if (const QString name = firstTomlKey(line.sliced(prefix.size())); !name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

std::optional<ServerNames> MCPCache::lookup(const MCPSource& source, const FileInfo::Revision& revision) const
{
    const std::scoped_lock lock(m_mutex);
    const auto entry = m_entries.find({source.path, source.format, source.key});
    if (entry == m_entries.end() || entry->second.first != revision)
        return std::nullopt;
    // The outer optional says whether this revision is known, the inner one whether it could be
    // judged.
    return std::make_optional(entry->second.second);
}

void MCPCache::store(const MCPSource& source, const FileInfo::Revision& revision, ServerNames names)
{
    // Held for the map alone, not while a file is read, so two threads may parse the same file;
    // the later result stands.
    const std::scoped_lock lock(m_mutex);
    m_entries[{source.path, source.format, source.key}] = {revision, std::move(names)};
}

ServerNames mcpServers(const AICatalog::CLITool& tool, MCPCache& cache, const Files& files)
{
    // Only paths below the home folder are followed. The check also makes it right to replace just
    // the "~" below.
    if (!tool.mcp || !tool.mcp->path.startsWith(u"~/") || tool.mcp->path.contains(u".."))
        return QStringList();
    const MCPSource& source = *tool.mcp;
    const QString path = files.home() + source.path.sliced(1);

    // The revision is taken before the reading: if the file changes in between, its next revision
    // differs from the stored one and it is read again.
    const auto file = files.info(path);
    if (!file)
        return isAbsence(file.error()) ? ServerNames(QStringList()) : std::nullopt;
    if (const auto known = cache.lookup(source, file->revision))
        return *known;

    const auto bytes = files.read(path, largestFile);
    // Not stored, so the next call tries again. A text that was read but cannot be judged is
    // stored, and is not parsed again until it changes.
    if (!bytes)
        return std::nullopt;
    const auto text = Unicode::fromStrictUtf8(*bytes);
    const ServerNames names = text ? serverNames(*text, source.format, source.key) : std::nullopt;
    cache.store(source, file->revision, names);
    return names;
}

ServerNames serverNames(const QString& text, const QString& format, const QString& key)
{
    if (format != u"json" && format != u"toml")
        return QStringList();
    ServerNames names = format == u"json" ? namesInJson(text, key) : namesInToml(text, key);
    if (!names)
        return std::nullopt;

    // Comes before the count, so that a server listed in several projects counts once.
    names->removeDuplicates();
    if (names->size() > mostServers)
        return std::nullopt;
    for (QString& name : *names)
        name = clippedKey(name, longestName);
    // Sorted last, since cutting changes the names that are compared.
    std::sort(names->begin(), names->end(), Unicode::less);
    return names;
}

MacText shownServerName(const MacText& name)
{
    return shownPartOfKey(name, longestName);
}

} // namespace halvorin::CLIAgents
