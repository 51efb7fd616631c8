#pragma once

#include "support/TestMac.h"

#include <QUrl>

#include <chrono>

class QTcpServer;
class QTcpSocket;

namespace halvorin::testing {

/// A server on loopback, with a certificate made just now that nobody trusts. It answers while Qt's events are served,
/// as in `TestMac::waitUntil`.
class HttpsServer {
public:
    struct Request {
        /// With the query, if there is one.
        QString path;
        /// By their names in lower case.
        QMap<QByteArray, QByteArray> headers;
    };

    HttpsServer();
    ~HttpsServer();

    /// Makes that Mac's HTTPS trust this server; call it before the first request.
    void beTrustedBy(TestMac& mac) const { mac.services.https = HostHttps(certificate()); }
    /// As PEM.
    QByteArray certificate() const { return m_certificate; }
    QUrl url(const QString& path) const;

    /// Any other path gives 404. Each of `headers` is one line, such as "Location: /elsewhere".
    void serve(const QString& path, const QByteArray& body, int status = 200, const QByteArrayList& headers = {});
    /// Sends exactly these bytes, and hangs up.
    void serveRaw(const QString& path, const QByteArray& response) { m_responses[path] = {response, {}}; }
    /// Sends one byte of an answer with `body` at each `interval`.
    void serveSlowly(const QString& path, const QByteArray& body, std::chrono::milliseconds interval);

    std::vector<Request> requests;

private:
    void answer(QTcpSocket& socket);

    QByteArray m_certificate;
    struct Answer {
        QByteArray bytes;
        std::chrono::milliseconds interval{};
    };

    QHash<QString, Answer> m_responses;
    std::unique_ptr<QTcpServer> m_server;
};

} // namespace halvorin::testing
