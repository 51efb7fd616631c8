/*
 * Holds the settings in memory as one JSON object and writes the whole object back after each
 * change. The constructor loads it, and each save hands its outcome to the base class, which is
 * what saveAgain asks before it tries once more.
 */
#include "platform/host/HostUserDefaults.h"

#include <QJsonDocument>

namespace halvorin {

namespace {
constexpr qint64 settingsSizeLimit = 1'000'000;
}

HostUserDefaults::HostUserDefaults(Files& files, Log& log, QString folder)
    : m_files(files)
    , m_log(log)
    , m_folder(std::move(folder))
{
    // Told of by the application, which gathers all that was set aside. Settings with a second name are settings still.
    const auto isSettings = [](const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).isObject(); };
    // After a reported failure the file is not read here, so the settings start empty.
    if (const auto found = files.claimKeeping(path(), settingsSizeLimit, isSettings); found && found->failure)
        return;
    // An unreadable file gives empty bytes, which parse to no document and so to an empty object.
    m_values = QJsonDocument::fromJson(files.read(path(), settingsSizeLimit).valueOr({})).object();
}

QString HostUserDefaults::path() const
{
    return m_folder + "/app.halvorin.Halvorin.json";
}

void HostUserDefaults::set(const QString& key, const QJsonValue& value)
{
    m_values.insert(key, value);
    // The new value stays in memory even when saving fails, so the next successful save includes
    // it.
    if (const auto error = save())
        m_log.failure(Log::Category::app, "Saving the settings", QString::fromStdString(error.message()));
}

void HostUserDefaults::saveAgain()
{
    if (saveFailure())
        save();
}

std::error_code HostUserDefaults::save()
{
    std::error_code error = m_files.createFolder(m_folder, 0700);
    if (!error)
        error = m_files.writeAtomically(path(), QJsonDocument(m_values).toJson(), 0600);
    // A success clears the earlier failure, and saveAgain then does nothing.
    setSaveFailure(error ? std::optional(writeFailure(error)) : std::nullopt);
    return error;
}

void HostUserDefaults::removeAll()
{
    m_values = {};
    if (const auto error = m_files.remove(path()))
        m_log.failure(Log::Category::app, "Removing the settings", QString::fromStdString(error.message()));
}

} // namespace halvorin
