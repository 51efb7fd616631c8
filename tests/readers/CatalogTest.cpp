/*
 * Checks the catalog of AI apps from its signed bytes to its use: verifying, parsing, matching,
 * choosing between shipped and cached copies, and downloading a newer one. A copy counts only
 * together with a signature over exactly its bytes. `Catalog` signs with a key made for each test
 * and passes its public half along, and `CatalogDownload` adds an HTTPS server. A download writes
 * the cached pair that `atStart` then reads.
 */
#include "readers/AICatalog.h"
#include "readers/CatalogUpdater.h"
#include "sign/SigningKey.h"
#include "support/HttpsServer.h"
#include "support/Testing.h"

#include <QFile>

namespace halvorin::testing {

namespace {

using App = AICatalog::App;

const QString cachedDocument = "/Users/me/Library/Application Support/Halvorin/ai-catalog.json";
const QString cachedSignature = cachedDocument + ".sig";

class Catalog : public ::testing::Test {
protected:
    // The line break at the end is part of the stored signature, and verifying has to accept it.
    QByteArray signatureOf(const QByteArray& json) const { return key.sign(json) + '\n'; }
    /// `origin` tells copies of one version apart.
    static QByteArray document(qint64 version, const QString& origin = "server")
    {
        return AICatalog{.version = version, .hosts = {origin}}.encoded();
    }

    std::optional<AICatalog> verified(const QByteArray& json, const QString& signature)
    {
        return AICatalog::verified(json, signature, publicKey, platform.ed25519);
    }

    AICatalog atStart()
    {
        return AICatalog::newestAvailable(platform.mainBundle, mac.files, platform.ed25519, publicKey);
    }

    TestMac mac;
    Platform platform = mac.platform();
    SigningKey key = SigningKey::generate();
    // Must be declared after `key`, because members are initialised in the order of declaration.
    QString publicKey = key.publicKey();
};

class CatalogDownload : public Catalog {
protected:
    void serve(const QByteArray& json)
    {
        server.serve("/c.json?x=1", json);
        // `.sig` belongs to the path, so it goes before the query and not at the end of the
        // address.
        server.serve("/c.json.sig?x=1", signatureOf(json));
    }

    Subscription start(std::function<void(std::optional<AICatalog>)> done)
    {
        return CatalogUpdater::download(server.url("/c.json?x=1"), 7, platform, std::move(done), publicKey);
    }

    /// The version that was found, while 7 is in use.
    std::optional<qint64> download()
    {
        std::optional<qint64> version;
        bool finished = false;
        // Declared before it is assigned, because the callback cancels it. A download must
        // therefore bear being cancelled from its own answer.
        Subscription running;
        running = start([&](const std::optional<AICatalog>& catalog) {
            running.cancel();
            version = catalog ? std::optional(catalog->version) : std::nullopt;
            finished = true;
        });
        EXPECT_TRUE(mac.waitUntil([&] { return finished; }));
        return version;
    }

    HttpsServer server;
};

} // namespace

TEST_F(Catalog, ASignatureCoversExactlyItsBytesAndIsStrictBase64)
{
    const QByteArray json = document(3);
    const QString signature = key.sign(json);
    // White space around the signature is ignored, unlike white space inside it.
    EXPECT_TRUE(verified(json, " \t" + signature + "\r\n"));

    EXPECT_FALSE(verified(json + '\n', signature));
    // An Ed25519 signature of 64 bytes makes 88 Base64 characters that end in `==`. Taking off two
    // removes just the padding, and taking off the first four leaves 61 bytes.
    for (const QString& bad : {QString(signature).insert(64, '\n'), signature.chopped(2), signature.sliced(4),
             QString(SigningKey::generate().sign(json)), QString()})
        EXPECT_FALSE(verified(json, bad)) << bad;
    // The public key is not trimmed as the signature is.
    EXPECT_FALSE(AICatalog::verified(json, signature, publicKey + '\n', platform.ed25519));
}

TEST_F(Catalog, OneMissingOrMistypedMemberRejectsTheDocument)
{
    // The version is 2^53 + 1, which a double would round to an even number, so it must be read as
    // an integer. The unknown member `future` is ignored, and `null` for `names` is the same as
    // leaving it out.
    const QByteArray json = R"({"version": 9007199254740993, "hosts": ["h"], "future": 1, "names": null,
        "apps": [{"bundleID": "a", "name": "A", "kind": "agent"}], "vendors": [{"prefix": "v.", "kind": "chat"}],
        "cli": [{"id": "x", "name": "X", "kind": "agent", "commands": ["x"]},
                {"id": "y", "name": "Y", "kind": "agent", "commands": [],
                 "mcp": {"path": "~/y", "format": "json", "key": "k"}}]})";
    AICatalog expected{.version = 9'007'199'254'740'993, .apps = {{"a", "A", "agent"}}, .hosts = {"h"}};
    expected.vendors.emplace().push_back({"v.", "chat"});
    expected.cli = {{"x", "X", "agent", {"x"}}, {"y", "Y", "agent", {}, {{"~/y", "json", "k"}}}};
    EXPECT_EQ(verified(json, signatureOf(json)), expected);
    EXPECT_EQ(verified(expected.encoded(), signatureOf(expected.encoded())), expected);

    // Each fault is put into the valid document and signed anew, so it is the parsing that refuses
    // it.
    const std::pair<const char*, const char*> faults[] = {{R"("hosts")", R"("Hosts")"}, {R"(["h"])", "null"},
        {R"(["x"])", "[1]"}, {"9007199254740993", "1.5"}, {"9007199254740993", R"("1")"}, {R"(, "key": "k")", ""},
        {R"("names": null)", R"("names": {})"}, {"}}]}", "}}]"}};
    for (const auto& [good, bad] : faults) {
        const QByteArray broken = QByteArray(json).replace(good, bad);
        EXPECT_FALSE(verified(broken, signatureOf(broken))) << good << " -> " << bad;
    }
}

TEST_F(Catalog, MatchesByIdentifierThenMakerThenName)
{
    AICatalog catalog{.apps = {{"com.Acme.Chat", "Acme Chat", "listed"}}};
    // With neither vendors nor names in the catalog, only the listed identifiers can match.
    EXPECT_EQ(catalog.match("com.acme.other", "Oracle"), std::nullopt);

    catalog.vendors = {{"com.ACME.", "maker"}, {"/opt/", "maker"}};
    catalog.names.emplace().push_back({"Oracle", "named"});
    // Case is ignored throughout. A maker's prefix needs something after it, so `com.acme.` alone
    // fails, and it does not apply to paths: `/opt/oracle` is matched by its name instead. Names
    // are compared with the given name and not with the key, as the last case shows.
    const std::tuple<MacText, std::optional<MacText>, std::optional<App>> cases[] = {
        {"COM.acme.chat", "Oracle", catalog.apps[0]},
        {"com.Acme.other", "Oracle", App{"com.Acme.other", "Oracle", "maker"}},
        {"com.acme.other", std::nullopt, App{"com.acme.other", "com.acme.other", "maker"}},
        {"com.acme.", "Other", std::nullopt},
        {"/opt/oracle", "ORACLE", App{"/opt/oracle", "ORACLE", "named"}},
        {"Oracle", std::nullopt, std::nullopt},
    };
    for (const auto& [appKey, name, app] : cases)
        EXPECT_EQ(catalog.match(appKey, name), app) << raw(appKey);
}

TEST_F(Catalog, TheCachedCopyIsChosenOnlyWhenGenuineAndNewer)
{
    EXPECT_EQ(atStart(), AICatalog::fallback());
    mac.setResource("ai-catalog.json", document(7, "shipped"));
    // This signature is genuine but covers version 6, so the shipped version 7 is refused and the
    // fallback is used.
    mac.setResource("ai-catalog.sig", signatureOf(document(6, "shipped")));
    EXPECT_EQ(atStart(), AICatalog::fallback());
    mac.setResource("ai-catalog.sig", signatureOf(document(7, "shipped")));

    // The first number is the version stored and the second the version signed. 6 is older and 7
    // no newer than the shipped 7, 8 is taken, and 9 fails because its signature covers 8.
    const std::tuple<qint64, qint64, QString> cases[] = {
        {6, 6, "shipped"}, {7, 7, "shipped"}, {8, 8, "cached"}, {9, 8, "shipped"}};
    for (const auto& [version, signedVersion, chosen] : cases) {
        mac.write(cachedDocument, document(version, "cached"));
        mac.write(cachedSignature, signatureOf(document(signedVersion, "cached")));
        EXPECT_THAT(atStart().hosts, ElementsAre(chosen)) << version;
    }
}

TEST_F(Catalog, TheCopyThatTheBuildSignedPassesWithTheBuiltInKey)
{
    for (const QString name : {"ai-catalog.json", "ai-catalog.sig"}) {
        QFile built(HALVORIN_CATALOG_DIR "/" + name);
        ASSERT_TRUE(built.open(QFile::ReadOnly));
        mac.setResource(name, built.readAll());
    }
    // No key is passed here, unlike in the other tests, so the built-in one must fit the files of
    // the build.
    const AICatalog shipped = AICatalog::bundled(platform.mainBundle, platform.ed25519);
    EXPECT_THAT(shipped.match("com.openai.chat"), Optional(Field(&AICatalog::Match::name, "ChatGPT")));
    EXPECT_FALSE(shipped.match("com.apple.Safari", "Safari"));
    EXPECT_THAT(
        pluck(shipped.tools(), &AICatalog::CLITool::id), ::testing::IsSupersetOf({"claude", "codex", "gemini"}));
}

TEST_F(Catalog, OnlyAnHttpsAddressWithAHostIsUsed)
{
    EXPECT_EQ(CatalogUpdater::catalogURL(platform.mainBundle), std::nullopt);
    // `HTTPS` in capitals is refused too, so the address must be judged as written: `QUrl` turns a
    // scheme into lower case.
    for (const QVariant& address :
        QVariantList{"http://a.test/c", "HTTPS://a.test/c", "https:///c", "https://a b", 7}) {
        mac.installMainBundle({{"HalvorinCatalogURL", address}});
        EXPECT_EQ(CatalogUpdater::catalogURL(platform.mainBundle), std::nullopt) << address.toString();
    }
    mac.installMainBundle({{"HalvorinCatalogURL", "https://a.test/c.json"}});
    EXPECT_EQ(CatalogUpdater::catalogURL(platform.mainBundle), QUrl("https://a.test/c.json"));
}

TEST_F(CatalogDownload, ANewerCopyIsReturnedAndKeptForTheNextStart)
{
    server.beTrustedBy(mac);
    serve(document(8));
    EXPECT_EQ(download(), 8);
    EXPECT_EQ(mac.bytes(cachedSignature), signatureOf(document(8)));
    EXPECT_EQ(atStart().version, 8);

    // With a file in place of the folder, the copy cannot be stored, but the caller must get it
    // all the same.
    mac.files.remove("/Users/me/Library");
    mac.write("/Users/me/Library", "a file where the folder should be");
    EXPECT_EQ(download(), 8);
}

TEST_F(CatalogDownload, AnUntrustedServerIsNotAsked)
{
    serve(document(8));
    EXPECT_EQ(download(), std::nullopt);
    // No request arrives at all: the connection is given up before anything is asked.
    EXPECT_THAT(server.requests, IsEmpty());
}

TEST_F(CatalogDownload, AnythingButAGenuineNewerPairLeavesNothingBehind)
{
    server.beTrustedBy(mac);
    const QByteArray newer = document(8);
    // Each fault replaces part of the good pair served just before it. Status 203 is refused
    // although it reports success, and a genuine signature does not count if it comes with a 404.
    // The last document is validly signed and padded with spaces to 5 MiB, so only its size speaks
    // against it.
    const std::function<void()> faults[] = {
        [&] { serve(document(7)); },
        [&] { server.serve("/c.json?x=1", document(9)); },
        [&] { server.serve("/c.json?x=1", newer, 203); },
        [&] { server.serve("/c.json.sig?x=1", signatureOf(newer), 404); },
        [&] { serve(newer.leftJustified(5 << 20)); },
    };
    for (const auto& fault : faults) {
        serve(newer);
        fault();
        EXPECT_EQ(download(), std::nullopt) << &fault - faults;
    }
    EXPECT_FALSE(mac.files.exists(MacText(cachedDocument)));
}

TEST_F(CatalogDownload, ACancelledDownloadNeitherWritesNorAnswers)
{
    server.beTrustedBy(mac);
    serve(document(8));
    // Makes background work last a second. The timer that is waited for shows that the work is
    // under way, so the cancelling falls between its start and its end.
    mac.time.setBackgroundDuration(1s);
    Subscription running = start([](const auto&) { ADD_FAILURE(); });
    ASSERT_TRUE(mac.waitUntil([&] { return mac.time.timerCount() == 1; }));
    running.cancel();
    mac.time.advance(1s);
    EXPECT_FALSE(mac.files.exists(MacText(cachedDocument)));
}

} // namespace halvorin::testing
