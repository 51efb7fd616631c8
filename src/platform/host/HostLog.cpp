/*
 * Sends each message to one of two Qt logging categories, errors as critical and the rest as info.
 */
#include "platform/host/HostLog.h"

#include <QLoggingCategory>

namespace halvorin {

namespace {
Q_LOGGING_CATEGORY(appLog, "app.halvorin.Halvorin.app")
Q_LOGGING_CATEGORY(engineLog, "app.halvorin.Halvorin.engine")
} // namespace

void HostLog::write(Category category, Level level, const QString& message)
{
    // Whatever is not `app` counts as the engine's.
    const auto destination = category == Category::app ? appLog : engineLog;
    if (level == Level::error)
        qCCritical(destination).noquote() << message;
    else
        qCInfo(destination).noquote() << message;
}

} // namespace halvorin
