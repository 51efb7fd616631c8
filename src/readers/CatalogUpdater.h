#pragma once

#include "base/Subscription.h"
#include "readers/AICatalog.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace halvorin {

struct Platform;

/// Fetches newer catalogues. Main thread only.
namespace CatalogUpdater {

/// The HTTPS address that the bundle names, if any. Without one, nothing is ever downloaded.
std::optional<QUrl> catalogURL(const MainBundle& bundle);

/// Fetches the catalogue at `url` and its signature. When they pass the check and are newer than `versionInUse`, they
/// are kept in the data folder for the next start and `done` gets the catalogue; in every other case it gets nothing.
/// `done` runs later, on the main thread. A cancelled download neither writes nor answers.
Subscription download(const QUrl& url, qint64 versionInUse, const Platform& platform,
    std::function<void(std::optional<AICatalog>)> done, const QString& publicKey = AICatalog::builtInKey());

} // namespace CatalogUpdater

} // namespace halvorin
