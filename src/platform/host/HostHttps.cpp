/*
 * Fetches a URL over HTTPS and answers with status and body, or with nullopt on failure. `get`
 * makes a Transfer, which runs the request on a network manager of its own, gathers the body and
 * reports through `finish`. The end of the reply, the size limit, the deadline and a cancel
 * compete: the first takes or clears the callback, so it runs at most once.
 */
#include "platform/host/HostHttps.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

namespace halvorin {

namespace {

constexpr int longestSilenceInMilliseconds = 60'000;

QNetworkRequest anonymousRequest(const QUrl& url, const QByteArray& alsoTrusted)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Halvorin");
    // Left alone, Qt would send the user's language.
    request.setRawHeader("Accept-Language", "*");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A redirect from https to http ends in an error, so the scheme check in `get` holds for the
    // whole chain.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(longestSilenceInMilliseconds);
    if (!alsoTrusted.isEmpty()) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromData(alsoTrusted));
        request.setSslConfiguration(configuration);
    }
    return request;
}

/// One request. It deletes itself when it has answered or is cancelled.
class Transfer final : public QObject {
public:
    using Done = std::function<void(std::optional<Https::Response>)>;

    Transfer(QObject* parent, Done done)
        : QObject(parent)
        , m_done(std::move(done))
    {
    }

    void start(const QNetworkRequest& request, qint64 sizeLimit, std::chrono::milliseconds deadline)
    {
        // The transfer timeout counts only silence, so a server that sends a byte now and then would hold it open.
        QTimer::singleShot(deadline, this, [this] { finish(std::nullopt); });
        QNetworkReply* reply = (new QNetworkAccessManager(this))->get(request);
        reply->setReadBufferSize(1 << 20);
        connect(reply, &QNetworkReply::readyRead, this, [=, this] { receive(*reply, sizeLimit); });
        connect(reply, &QNetworkReply::finished, this, [=, this] {
            // Picks up bytes that no readyRead has delivered yet. If they pass the limit,
            // `receive` has already answered, and the `finish` below finds no callback.
            receive(*reply, sizeLimit);
            // Qt calls a status such as 404 an error too, but that is an answer.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool answered = reply->error() == QNetworkReply::NoError || status >= 400;
            finish(answered ? std::optional(Https::Response{status, m_body}) : std::nullopt);
        });
    }

    void finish(std::optional<Https::Response> response)
    {
        const Done done = std::move(m_done);
        cancel();
        if (done)
            done(std::move(response));
    }

    void cancel()
    {
        m_done = nullptr;
        // Not `delete`: the reply, which this object owns through its manager, may be emitting the
        // signal that led here.
        deleteLater();
    }

private:
    void receive(QNetworkReply& reply, qint64 sizeLimit)
    {
        // Signals can still arrive between `cancel` and the deletion.
        if (!m_done || !reply.isOpen())
            return;
        m_body += reply.readAll();
        if (m_body.size() > sizeLimit)
            finish(std::nullopt);
    }

    Done m_done;
    QByteArray m_body;
};

} // namespace

HostHttps::HostHttps(QByteArray alsoTrusted, Pace pace)
    : m_alsoTrusted(std::move(alsoTrusted))
    , m_pace(pace)
{
}

Subscription HostHttps::get(const QUrl& url, qint64 sizeLimit, std::function<void(std::optional<Response>)> done)
{
    // `m_transfers` is the parent, so destroying the service drops open requests without calling
    // `done`.
    auto* transfer = new Transfer(m_transfers.get(), std::move(done));
    // With the default pace, a limit of 1 MiB gives 60 s of grace and 1,048,576 / 16,384 = 64 s,
    // so 124 s in all. Another scheme fails through the event queue, so `done` does not run before
    // `get` has returned.
    if (url.scheme() == "https")
        transfer->start(anonymousRequest(url, m_alsoTrusted), sizeLimit,
            m_pace.grace
                + std::chrono::milliseconds(sizeLimit * 1000 / std::max<qint64>(m_pace.slowestBytesPerSecond, 1)));
    else
        QMetaObject::invokeMethod(
            transfer, [transfer] { transfer->finish(std::nullopt); }, Qt::QueuedConnection);
    return Subscription([transfer = QPointer(transfer)] {
        if (transfer)
            transfer->cancel();
    });
}

} // namespace halvorin
