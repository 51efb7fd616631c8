#pragma once

#include "base/Subscription.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

namespace halvorin {

/// GET requests that tell the server nothing about the user: no cookies, no cache, the user agent "Halvorin".
class Https {
public:
    struct Response {
        int status = 0;
        QByteArray body;
    };

    virtual ~Https() = default;

    /// Follows redirects within HTTPS. `done` runs later on the main thread; it gets nothing after a transport error,
    /// an untrusted certificate, another scheme, or a body of more than `sizeLimit` bytes.
    virtual Subscription get(const QUrl& url, qint64 sizeLimit, std::function<void(std::optional<Response>)> done) = 0;
};

} // namespace halvorin
