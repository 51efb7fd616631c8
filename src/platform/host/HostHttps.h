#pragma once

#include "platform/Https.h"

#include <QObject>

#include <memory>

namespace halvorin {

/// Qt Network. Each request has a session of its own, so between requests there is no thread, socket or cookie.
class HostHttps final : public Https {
public:
    /// `alsoTrusted` holds certificates, as PEM, that are trusted besides the system's.
    explicit HostHttps(QByteArray alsoTrusted = {});

    Subscription get(const QUrl& url, qint64 sizeLimit, std::function<void(std::optional<Response>)> done) override;

private:
    QByteArray m_alsoTrusted;
    std::unique_ptr<QObject> m_transfers = std::make_unique<QObject>();
};

} // namespace halvorin
