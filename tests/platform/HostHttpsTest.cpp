/*
 * Fetches from a test server through the Mac services' HTTPS client and checks which exchanges
 * count as an answer. The fixture makes the test Mac trust the server's certificate at
 * construction, each test prepares the server's paths, and get() turns the asynchronous callback
 * into one byte string to compare. A refused, cut, oversized or overdue transfer reads "failed"
 * there.
 */
#include "support/HttpsServer.h"
#include "support/Testing.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace halvorin::testing {

namespace {

class HostHttpsTest : public ::testing::Test {
protected:
    static constexpr qint64 sizeLimit = 3'000'000;

    HostHttpsTest() { server.beTrustedBy(mac); }

    /// The status, a blank and the body; or "failed".
    QByteArray get(const QUrl& url)
    {
        QByteArrayList answers;
        const auto request = mac.services.https.get(url, sizeLimit, [&](const auto& response) {
            answers << (response ? QByteArray::number(response->status) + ' ' + response->body : QByteArray("failed"));
        });
        // The callback must not run inside the call itself, so nothing may have arrived yet.
        EXPECT_THAT(answers, IsEmpty());
        EXPECT_TRUE(mac.waitUntil([&] { return !answers.isEmpty(); }));
        // Joining keeps a second answer from the same wait visible, as it would spoil the
        // comparison.
        return answers.join();
    }

    TestMac mac;
    HttpsServer server;
};

} // namespace

TEST_F(HostHttpsTest, FollowsRedirectsAndTellsTheServerNothing)
{
    server.serve("/old", "moved", 302, {"Location: /new?a=1", "Set-Cookie: id=7"});
    server.serve("/new?a=1", "body");
    EXPECT_EQ(get(server.url("/old")), "200 body");
    EXPECT_EQ(get(server.url("/absent")), "404 ");

    // Three requests are /old, its target /new?a=1 and /absent. The second would carry the cookie
    // if the first answer's had been kept.
    ASSERT_THAT(server.requests, SizeIs(3));
    for (const auto& request : server.requests) {
        EXPECT_EQ(request.headers["user-agent"], "Halvorin");
        EXPECT_EQ(request.headers["accept-language"], "*");
        EXPECT_FALSE(request.headers.contains("cookie"));
    }
}

TEST_F(HostHttpsTest, NeverSpeaksInTheClearOrToAStranger)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QByteArray plainURL = "http://127.0.0.1:" + QByteArray::number(plain.serverPort());
    server.serve("/downgrade", "", 302, {"Location: " + plainURL});
    const HttpsServer stranger;

    for (const QUrl& url : {stranger.url("/"), QUrl(plainURL), server.url("/downgrade"), QUrl("file:///etc/passwd")})
        EXPECT_EQ(get(url), "failed") << url.toString();
    EXPECT_FALSE(plain.hasPendingConnections());
    EXPECT_THAT(stranger.requests, IsEmpty());
}

TEST_F(HostHttpsTest, OnlyAWholeBodyWithinTheLimitIsAnAnswer)
{
    const QByteArray largest(sizeLimit, 'x');
    server.serve("/largest", largest);
    // Compared outside EXPECT_EQ, so a failure does not print three million bytes.
    EXPECT_TRUE(get(server.url("/largest")) == "200 " + largest);

    server.serve("/larger", largest + 'x');
    // qCompress puts four length bytes before the zlib stream, which mid(4) drops. What travels is
    // small, so the limit has to count the inflated bytes.
    server.serve("/inflating", qCompress(largest + 'x').mid(4), 200, {"Content-Encoding: deflate"});
    server.serve("/loop", "", 302, {"Location: /loop"});
    server.serveRaw("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf");
    for (const char* path : {"/larger", "/inflating", "/loop", "/cut"})
        EXPECT_EQ(get(server.url(path)).left(20), "failed") << path;
}

TEST_F(HostHttpsTest, AServerThatSendsSlowlyIsGivenUpAtTheDeadline)
{
    // Each byte comes well within the silence that a transfer may keep, but the whole would take half a minute.
    server.serveSlowly("/trickle", QByteArray(300, 'x'), std::chrono::milliseconds(100));
    mac.services.https =
        HostHttps(server.certificate(), {.grace = std::chrono::seconds(2), .slowestBytesPerSecond = sizeLimit});
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(get(server.url("/trickle")), "failed");
    // 300 bytes at 100 ms apiece take 30 seconds, so ending below 20 proves the transfer was
    // abandoned.
    EXPECT_LT(elapsed.elapsed(), 20'000);
}

TEST_F(HostHttpsTest, ACancelledRequestIsNeverAnswered)
{
    for (const QUrl& url : {server.url("/"), QUrl("ftp://127.0.0.1")})
        mac.services.https.get(url, sizeLimit, [](const auto&) { ADD_FAILURE(); }).cancel();
    // This full exchange gives the cancelled requests time to call back wrongly.
    EXPECT_EQ(get(server.url("/")), "404 ");
}

} // namespace halvorin::testing
