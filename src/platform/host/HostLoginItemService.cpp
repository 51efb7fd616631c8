/*
 * Starts the program at login through a desktop entry in the autostart folder. The file is the
 * only state: `status` reads it anew on each call and compares its `Exec` with what
 * `registerApplication` would write now. Both use `execValue`, so a change to its escaping makes
 * entries written earlier count as not registered.
 */
#include "platform/host/HostLoginItemService.h"

#include <QHash>

namespace halvorin {

namespace {

constexpr qint64 sizeLimit = 65'536;

/// The value of `Exec` is unescaped three times: as a string, as a quoted argument, and for its field codes.
QString execValue(const QString& program)
{
    QString value;
    for (const QChar character : program) {
        // A `$` gets two backslashes: unescaping the string leaves `\$`, and unescaping the quotes
        // leaves `$`. A backslash needs four for the same reason, and `50%` becomes `50%%`.
        switch (character.unicode()) {
        case '"':
        case '`':
        case '$': value += R"(\\)" + QString(character); break;
        case '\\': value += R"(\\\\)"; break;
        case '%': value += "%%"; break;
        case '\n': value += R"(\n)"; break;
        case '\r': value += R"(\r)"; break;
        case '\t': value += R"(\t)"; break;
        default: value += character;
        }
    }
    return '"' + value + '"';
}

QHash<QString, QString> mainGroup(const QString& entry)
{
    // Other groups may have an `Exec` of their own, so their lines are skipped. A value keeps any
    // further `=`, and the last of duplicate keys wins.
    QHash<QString, QString> values;
    QString group;
    for (const QString& line : entry.split('\n')) {
        if (line.startsWith('['))
            group = line.trimmed();
        else if (group == u"[Desktop Entry]")
            values.insert(line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed());
    }
    return values;
}

} // namespace

HostLoginItemService::HostLoginItemService(Files& files, Opener& opener, QString autostartFolder, Executable executable)
    : m_files(files)
    , m_opener(opener)
    , m_folder(std::move(autostartFolder))
    , m_executable(std::move(executable))
{
}

QString HostLoginItemService::entryPath() const
{
    return m_folder + "/app.halvorin.Halvorin.desktop";
}

LoginItemService::Status HostLoginItemService::status() const
{
    // A failed read counts as an empty entry, which has no `Exec` and so is not registered.
    const auto entry = mainGroup(QString::fromUtf8(m_files.read(entryPath(), sizeLimit).valueOr({})));
    if (entry.value("Exec") != execValue(m_executable.path))
        return Status::notRegistered;
    const bool isSwitchedOff = entry.value("Hidden") == u"true" || entry.value("X-GNOME-Autostart-enabled") == u"false";
    return isSwitchedOff ? Status::requiresApproval : Status::enabled;
}

std::error_code HostLoginItemService::registerApplication()
{
    const QStringList lines = {
        "[Desktop Entry]",
        "Type=Application",
        "Name=Halvorin",
        "Exec=" + execValue(m_executable.path),
        "Terminal=false",
    };
    if (const auto error = m_files.createFolder(m_folder, 0700))
        return error;
    m_files.claim(entryPath(), FileInfo::Kind::regular);
    // The entry is replaced as a whole, so a `Hidden=true` in the old one is gone and `status`
    // turns to enabled.
    return m_files.writeAtomically(entryPath(), lines.join('\n').toUtf8() + '\n', 0644);
}

std::error_code HostLoginItemService::unregisterApplication()
{
    return m_files.remove(entryPath());
}

void HostLoginItemService::openSystemSettings()
{
    m_opener.open(QUrl(loginItemsPane));
}

} // namespace halvorin
