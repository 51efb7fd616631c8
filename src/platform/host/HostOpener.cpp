#include "platform/host/HostOpener.h"

#include "platform/MacTextForPlatform.h"

#include <QFileInfo>
#include <QProcess>

namespace halvorin {

namespace {
constexpr auto desktopTool = "xdg-open";
}

HostOpener::HostOpener(MacFolder folder, Log& log)
    : m_folder(std::move(folder))
    , m_log(log)
{
}

std::optional<QString> HostOpener::macTool() const
{
    // This machine's own /usr/bin/open is another program altogether.
    const QString tool = m_folder.nativePath("/usr/bin/open").valueOr({});
    return m_folder.isSet() && QFileInfo::exists(tool) ? std::optional(tool) : std::nullopt;
}

// Only absolute links and paths are passed on, since no tool can take those for an option.

void HostOpener::open(const QUrl& url)
{
    if (url.isValid() && !url.isRelative())
        run(macTool().value_or(desktopTool), {url.toString(QUrl::FullyEncoded)});
}

void HostOpener::reveal(const MacText& macPath)
{
    const QString& path = forPlatform(macPath);
    // That is how the main bundle is named when it lies outside the Mac folder.
    const auto native =
        path.startsWith("file:///") ? path.section('/', 2) : m_folder.nativePath(path, MacFolder::LastLink::keep);
    if (!native)
        return;
    if (const auto tool = macTool())
        return run(*tool, {"-R", path});
    // The desktop would open, or even run, anything but a folder.
    if (const QString folder = QFileInfo(*native).path(); QFileInfo(folder).isDir())
        run(desktopTool, {folder});
}

void HostOpener::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        m_log.failure(Log::Category::app, "Starting " + QFileInfo(program).fileName(), process.errorString());
}

} // namespace halvorin
