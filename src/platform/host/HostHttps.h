#pragma once

#include "platform/Https.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace halvorin {

/// How long a request may take as a whole, however slowly the server sends: `grace`, and the time that the largest
/// allowed body takes at the slowest rate that still counts as an answer.
struct HttpsPace {
    std::chrono::milliseconds grace = std::chrono::minutes(1);
    qint64 slowestBytesPerSecond = 16 << 10;
};

/// Qt Network. Each request has a session of its own, so between requests there is no thread, socket or cookie.
class HostHttps final : public Https {
public:
    using Pace = HttpsPace;

    /// `alsoTrusted` holds certificates, as PEM, that are trusted besides the system's.
    explicit HostHttps(QByteArray alsoTrusted = {}, Pace pace = {});

    Subscription get(const QUrl& url, qint64 sizeLimit, std::function<void(std::optional<Response>)> done) override;

private:
    QByteArray m_alsoTrusted;
    Pace m_pace;
    std::unique_ptr<QObject> m_transfers = std::make_unique<QObject>();
};

} // namespace halvorin
