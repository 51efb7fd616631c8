#pragma once

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>

namespace halvorin {

/// One JSON object in one file, read once and replaced atomically. A damaged file reads as no settings. A setting that
/// cannot be saved is logged.
class HostUserDefaults final : public UserDefaults {
public:
    HostUserDefaults(Files& files, Log& log, QString folder);

    QJsonValue value(const QString& key) const override { return m_values.value(key); }
    void set(const QString& key, const QJsonValue& value) override;
    void saveAgain() override;
    void removeAll() override;

private:
    QString path() const override;
    std::error_code save();

    Files& m_files;
    Log& m_log;
    QString m_folder;
    QJsonObject m_values;
};

} // namespace halvorin
