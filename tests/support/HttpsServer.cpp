/*
 * Serves canned answers over TLS on a free loopback port, using a key and certificate that the
 * `openssl` program makes for each server. The `serve` methods store complete response bytes by
 * path, and `answer` looks them up once a request has fully arrived. Each connection carries one
 * request, which is recorded in `requests` before its reply is sent.
 */
#include "support/HttpsServer.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>

#include <stdexcept>

namespace halvorin::testing {

namespace {

/// The key and then the certificate, as PEM.
QByteArray makeIdentity()
{
    QProcess openssl;
    // With `-keyout -` the key goes to standard output, where the certificate goes too, so one PEM
    // text holds both.
    openssl.startCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 "
                         "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout -");
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        throw std::runtime_error("openssl made no certificate: " + openssl.readAllStandardError().toStdString());
    return openssl.readAllStandardOutput();
}

QByteArray response(const QByteArray& body, int status, QByteArrayList headers)
{
    headers << "Connection: close"
            << "Content-Length: " + QByteArray::number(body.size());
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers.join("\r\n") + "\r\n\r\n" + body;
}

} // namespace

HttpsServer::HttpsServer()
{
    const QByteArray identity = makeIdentity();
    QSslConfiguration configuration;
    configuration.setLocalCertificate(QSslCertificate(identity));
    configuration.setPrivateKey(QSslKey(identity, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_certificate = configuration.localCertificate().toPem();

    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    server->setHandshakeTimeout(60'000);
    // The handler uses `m_server`, which is set only at the end of the constructor. That is early
    // enough, as connections are reported only once events are served.
    QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        QTcpSocket* socket = m_server->nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
        // The request may have arrived before `readyRead` was connected, and no further signal
        // would announce those bytes.
        answer(*socket);
    });
    if (!server->listen(QHostAddress::LocalHost))
        throw std::runtime_error(server->errorString().toStdString());
    m_server = std::move(server);
}

HttpsServer::~HttpsServer() = default;

QUrl HttpsServer::url(const QString& path) const
{
    return {"https://127.0.0.1:" + QString::number(m_server->serverPort()) + path};
}

void HttpsServer::serve(const QString& path, const QByteArray& body, int status, const QByteArrayList& headers)
{
    serveRaw(path, response(body, status, headers));
}

void HttpsServer::serveSlowly(const QString& path, const QByteArray& body, std::chrono::milliseconds interval)
{
    // An interval of zero would make `answer` send everything at once.
    m_responses[path] = {response(body, 200, {}), interval};
}

void HttpsServer::answer(QTcpSocket& socket)
{
    // Peeking leaves a partial request in the buffer until more arrives. A request is complete at
    // its blank line, so one with a body is not supported.
    if (!socket.peek(socket.bytesAvailable()).endsWith("\r\n\r\n"))
        return;
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1", so a path with a query needs its own entry in
    // `m_responses`.
    Request request = {.path = socket.readLine().split(' ').value(1)};
    for (const QByteArray& line : socket.readAll().split('\n')) {
        if (const qsizetype colon = line.indexOf(':'); colon > 0)
            request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    requests.push_back(request);
    const Answer answer = m_responses.value(request.path, {response({}, 404, {}), {}});
    if (answer.interval == std::chrono::milliseconds()) {
        socket.write(answer.bytes);
        // Closes only after the pending bytes are written.
        socket.disconnectFromHost();
        return;
    }
    // As a child of the socket the timer cannot outlive it. The headers trickle too: 100 bytes at
    // 10 ms take about a second. The connection is not closed after the last byte, so the client
    // must go by Content-Length.
    auto* timer = new QTimer(&socket);
    QObject::connect(timer, &QTimer::timeout, &socket, [&socket, bytes = answer.bytes, sent = qsizetype(0)]() mutable {
        if (sent < bytes.size())
            socket.write(bytes.mid(sent++, 1));
    });
    timer->start(answer.interval);
}

} // namespace halvorin::testing
