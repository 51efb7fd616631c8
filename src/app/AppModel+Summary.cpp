/*
 * Writes a finished report as plain text, with paragraphs parted by blank lines. reportPlainText()
 * puts together the range, the headline with the coverage, and the stats, then adds alerts and
 * changes only if there are some. Each list goes through linesOf() with its own line function.
 */
#include "app/AppModel.h"
#include "insights/WeeklyReport.h"

namespace halvorin {

namespace {

QString statLine(const WeeklyReport::Stat& stat)
{
    const QString& note = stat.note;
    // A note that starts with a number or says that nothing happened stands without the value: "3
    // new" is used alone, while "more than usual" follows the value. The test for an empty note
    // must come first, because front() needs a character.
    const bool noteSaysAll = note.isEmpty() || note.front().isNumber() || note == u"not used" || note == u"nothing new";
    const QString line = rawValue(stat.kind) + ": " + (noteSaysAll ? note : stat.value + ' ' + note);
    return stat.flag ? line + ", " + *stat.flag : line;
}

QString alertLine(const AlertRecord& alert)
{
    return "- " + alert.shownTitle().plainText() + ". " + alert.shownBody().plainText();
}

QString changeLine(const WeeklyReport::Change& change)
{
    // The comma belongs to the optional text, so a change without one goes straight from the app's
    // name to the time in brackets.
    const QString text = change.text.isEmpty() ? QString() : ", " + change.text;
    return "- " + rawValue(change.kind) + ": " + ShownName::plain(change.app) + text + " (" + change.when + ")";
}

QString linesOf(const auto& items, auto line)
{
    QStringList lines;
    std::ranges::transform(items, std::back_inserter(lines), line);
    return lines.join('\n');
}

} // namespace

QString AppModel::reportPlainText(const WeeklyReport& report)
{
    QStringList paragraphs = {
        "Halvorin · " + report.rangeLong, report.headline + '\n' + report.coverage, linesOf(report.stats, statLine)};
    if (!report.alerts.empty())
        paragraphs.append("Alerts\n" + linesOf(report.alerts, alertLine));
    if (!report.changes.empty())
        paragraphs.append("Changes\n" + linesOf(report.changes, changeLine));
    return paragraphs.join("\n\n");
}

} // namespace halvorin
