/*
 * Drives the update framework from feed to installed bundle, over a local HTTPS server and with
 * real signatures. The fixture installs version 9, and a test serves an `Offer`, lets the
 * controller check, and then quits the app or calls `installNow`. Success and failure are read
 * from the alerts, the announced versions and the files under `/Applications`. An offer is signed
 * when it is made, so a change to it afterwards leaves a signature that no longer fits.
 */
#include "platform/host/update/HostUpdateFramework.h"

#include "platform/host/update/BundleArchive.h"
#include "platform/host/update/Release.h"
#include "sign/SigningKey.h"
#include "support/HttpsServer.h"
#include "support/TestDesktop.h"
#include "support/Testing.h"

#include <QProcess>

namespace halvorin::testing {
namespace {

constexpr auto bundle = "/Applications/Halvorin.app";
constexpr auto program = "Contents/MacOS/Halvorin";
constexpr auto download = "/Users/me/Library/Caches/app.halvorin.Halvorin/Halvorin.update";

BundleArchive application(const QString& version, const QString& identifier = "app.halvorin.Halvorin")
{
    // The program's content names its version, so `installedProgram` tells which version is in
    // place.
    const QByteArray info = xmlPropertyList({{"CFBundleIdentifier", identifier}, {Release::versionKey, version},
        {Release::displayVersionKey, "v" + version}});
    return {{{"Contents/Info.plist", {info}}, {program, {"program " + version.toUtf8(), true}}}};
}

BundleArchive withFile(BundleArchive archive, const QString& path)
{
    // The archive was taken by value, so the caller's copy stays as it was.
    archive.files[path] = {"planted"};
    return archive;
}

/// What the server offers.
struct Offer {
    Release release;
    // Kept apart from `release`, so that a test can spoil either one and leave the signature as it
    // was.
    QByteArray packed;
};

/// Version 9 is installed and running.
class Updates : public ::testing::Test {
protected:
    Updates()
    {
        server.beTrustedBy(mac);
        mac.installMainBundle({{Release::versionKey, "9"}, {UpdateFramework::feedURLKey, server.url("/feed.json")},
            {UpdateFramework::publicKeyKey, key.publicKey()}});
        // No new version has this file, so it must be gone after an update. Unpacking over the old
        // bundle would leave it behind.
        mac.setResource("only in the old version", "");
        // Keeps the install function instead of calling it, so that a test decides when the
        // installation starts.
        controller = framework.makeController({[this](const QString& version, std::function<void()> install) {
            announced.append(version);
            installNow = std::move(install);
        }});
    }

    Offer signedOffer(const QString& version, const QByteArray& packed) const
    {
        // The address is relative to that of the feed: `archive` beside `/feed.json` is
        // `/archive`, where `serve` puts the packed bytes.
        Release release = {version, "v" + version, QUrl("archive")};
        // The message is made from the version fields and the packed bytes, so those must be final
        // here. `sign` gives Base64 text, while the release holds the raw signature.
        release.signature = QByteArray::fromBase64(key.sign(release.signedMessage(packed)));
        return {release, packed};
    }

    Offer goodOffer(const QString& version) const { return signedOffer(version, application(version).encode()); }

    void serve(const Offer& offer)
    {
        server.serve("/feed.json", offer.release.feed());
        server.serve("/archive", offer.packed);
    }

    Dialogs::Alert alertAfter(const std::function<void()>& action)
    {
        // Old alerts are cleared first, so that one of them cannot pass for the answer. If none
        // comes in time, the result is an empty alert, which fails the caller's comparison.
        desktop.dialogs.alerts.clear();
        action();
        return mac.waitUntil([&] { return !desktop.dialogs.alerts.empty(); }) ? desktop.dialogs.alerts.back()
                                                                              : Dialogs::Alert();
    }

    Dialogs::Alert checkNow()
    {
        return alertAfter([this] { controller->checkForUpdates(); });
    }

    /// Every file in and beside the bundle, packed for comparing.
    QByteArray applications() const { return BundleArchive::ofFolder(mac.files, "/Applications")->encode(); }
    QByteArray installedProgram() const { return mac.bytes(QString(bundle) + '/' + program); }

    // Members are built in this order and destroyed in reverse: `desktop` needs `mac`, `framework`
    // needs both, and `controller` is the first to go.
    TestMac mac;
    TestDesktop desktop{mac};
    HttpsServer server;
    SigningKey key = SigningKey::generate();
    HostUpdateFramework framework{mac.platform(), desktop.lifecycle, desktop.dialogs, desktop.executable};
    QStringList announced;
    std::function<void()> installNow;
    std::unique_ptr<UpdateController> controller;
};

TEST_F(Updates, WhatTheReleaseToolSignsIsFetchedQuietlyAndInstalledAtQuit)
{
    const auto native = [&](const char* path) { return mac.files.nativePath(path); };
    // The release tool is a separate process, so the key, the bundle and the output folder are
    // passed to it as native paths.
    key.save(native("/key"));
    // `unpack` returns an error, so false means success. The added name, with its space and its
    // accent, must survive packing, signing and installing.
    ASSERT_FALSE(withFile(application("10"), "Contents/Resources/a b/é").unpack(mac.files, "/New.app"));
    ASSERT_EQ(QProcess::execute(RELEASE_TOOL, {native("/key"), native("/New.app"), native("/site")}), 0);
    for (const QString& name : *mac.files.list("/site"))
        server.serve('/' + name, mac.bytes("/site/" + name));
    const QByteArray before = applications();

    controller->start();
    ASSERT_TRUE(mac.waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_THAT(announced, ElementsAre("v10"));
    // Fetching alone must not touch the bundle; the change comes with `terminate` below.
    EXPECT_EQ(applications(), before);

    desktop.lifecycle.terminate();
    // Packing the installed folder again must give the same bytes as the published archive, so no
    // file may be missing, left over or altered.
    EXPECT_EQ(BundleArchive::ofFolder(mac.files, bundle)->encode(), mac.bytes("/site/Halvorin-10.update"));
    EXPECT_EQ(mac.mode(QString(bundle) + '/' + program), 0755);
    EXPECT_THAT(*mac.files.list("/Applications"), ElementsAre("Halvorin.app"));
    EXPECT_FALSE(mac.files.exists(MacText(QString(download))));
    // A plain quit installs but does not start the app again, unlike the restart button in the
    // next test.
    EXPECT_FALSE(desktop.lifecycle.relaunched);
    EXPECT_THAT(desktop.dialogs.alerts, IsEmpty());
}

TEST_F(Updates, CheckNowTellsTheOutcomeAndOffersToRestart)
{
    EXPECT_EQ(checkNow().informativeText, "The update server could not be reached.");
    server.serve("/feed.json", "<html>");
    EXPECT_EQ(checkNow().informativeText, "The update server's answer could not be read.");
    // 9.0 counts as equal to the installed 9, not as newer.
    serve(goodOffer("9.0"));
    EXPECT_EQ(checkNow().message, "Halvorin is up to date");

    // The second 11 is already known, and the last 10 is older than the 11 that was fetched, so of
    // four offers two are announced.
    for (const char* version : {"10", "11", "11", "10"}) {
        serve(goodOffer(version));
        checkNow();
        desktop.dialogs.press("Later");
    }
    EXPECT_THAT(announced, ElementsAre("v10", "v11"));
    EXPECT_FALSE(desktop.lifecycle.terminated);

    // The server still offers 10 at this point, but the fetched 11 is kept and is what gets
    // installed.
    EXPECT_EQ(checkNow().message, "Version v11 is ready");
    desktop.dialogs.press("Restart to update");
    EXPECT_EQ(installedProgram(), "program 11");
    EXPECT_TRUE(desktop.lifecycle.relaunched);
}

TEST_F(Updates, ABadOfferChangesNothing)
{
    // Works on a copy, so `good` stays intact for the next case.
    const auto edited = [](Offer offer, const std::function<void(Offer&)>& edit) {
        edit(offer);
        return offer;
    };
    const auto holding = [&](const BundleArchive& archive) { return signedOffer("10", archive.encode()); };
    const Offer good = goodOffer("10");
    BundleArchive withoutProgram = application("10");
    withoutProgram.files.erase(program);

    const QString forged = "does not match its signature";
    // The offers called `forged` were altered after signing. The later ones, apart from the one
    // with the `http` address, carry a valid signature, so another check has to refuse them: the
    // version comparison, the unpacking with its paths that leave the bundle, or the look at the
    // identifier, version and program inside.
    const std::pair<Offer, QString> cases[] = {
        {edited(good, [](Offer& o) { o.packed = withFile(application("10"), "extra").encode(); }), forged},
        {edited(good, [](Offer& o) { o.packed.chop(1); }), forged},
        {edited(good, [](Offer& o) { o.release.displayVersion = "call us"; }), forged},
        {edited(good, [](Offer& o) { o.release.signature.chop(1); }), forged},
        {edited(goodOffer("8"), [](Offer& o) { o.release.version = "10"; }), forged},
        {goodOffer("8"), "is the newest"},
        {edited(good, [](Offer& o) { o.release.archive = "http://localhost/archive"; }), "could not be downloaded"},
        {signedOffer("10", good.packed.chopped(20)), "not a valid archive"},
        {holding(withFile(application("10"), "../../planted")), "not a valid archive"},
        {holding(withFile(application("10"), "Contents/../../../planted")), "not a valid archive"},
        {holding(withFile(application("10"), mac.files.nativePath("/Applications/planted"))), "not a valid archive"},
        {holding(application("8")), "not the announced version"},
        {holding(application("10", "com.acme.notes")), "not the announced version"},
        {holding(withoutProgram), "not the announced version"},
    };
    const QByteArray before = applications();
    for (const auto& [offer, reason] : cases) {
        serve(offer);
        EXPECT_THAT(checkNow().informativeText.toStdString(), ::testing::HasSubstr(reason.toStdString()));
        EXPECT_FALSE(mac.files.exists(MacText(QString(download)))) << reason;
    }
    // Quitting is when a fetched update would be installed, so this shows that no refused offer
    // was kept for later.
    desktop.lifecycle.terminate();
    EXPECT_THAT(announced, IsEmpty());
    EXPECT_EQ(applications(), before);
}

TEST_F(Updates, AFailedInstallationLeavesTheBundleWholeAndCanBeTriedAgain)
{
    const QByteArray before = applications();

    // A file that is also a folder fails halfway through unpacking.
    serve(signedOffer("10", withFile(application("10"), QString(program) + "/inside").encode()));
    // This offer is genuinely signed and passes the check. It fails only while it is being
    // installed.
    checkNow();
    EXPECT_TRUE(alertAfter(installNow).informativeText.startsWith("The new version could not be put in place"));

    serve(goodOffer("10"));
    checkNow();
    // Replaces the file after it was checked, so the installation has to verify the signature
    // again and not rely on the earlier result.
    mac.write(download, withFile(application("10"), "extra").encode());
    EXPECT_EQ(alertAfter(installNow).informativeText, "The download does not match its signature.");

    EXPECT_EQ(applications(), before);
    EXPECT_THAT(*mac.files.list("/Applications"), ElementsAre("Halvorin.app"));
    EXPECT_FALSE(desktop.lifecycle.terminated);

    // The spoiled file does not block another try. The relaunch is waited for, as it need not
    // happen before the call returns.
    installNow();
    EXPECT_TRUE(mac.waitUntil([&] { return desktop.lifecycle.relaunched; }));
    EXPECT_EQ(installedProgram(), "program 10");
}

TEST_F(Updates, ANewerVersionPutInPlaceByHandStays)
{
    serve(goodOffer("10"));
    checkNow();
    // Version 9 is still the one running and 10 is waiting. At quit, the waiting version must be
    // compared with the bundle on disk, or 12 would be replaced by 10.
    ASSERT_FALSE(application("12").unpack(mac.files, bundle));
    desktop.lifecycle.terminate();
    EXPECT_EQ(installedProgram(), "program 12");
}

TEST_F(Updates, ChecksDailyCountingSleep)
{
    // Each check fails, which leaves one line in the log.
    const auto hasChecked = [&](int times) { return mac.waitUntil([&] { return mac.log.lines().size() == times; }); };
    // Nothing is served at `/feed.json`, so this first check, made at the start, fails and is
    // logged.
    controller->start();
    ASSERT_TRUE(hasChecked(1));

    mac.time.advance(22h);
    // By the time that this is answered, a check made too early would have reached the server too.
    bool answered = false;
    const auto probe = mac.services.https.get(server.url("/probe"), 100, [&](const auto&) { answered = true; });
    ASSERT_TRUE(mac.waitUntil([&] { return answered; }));
    EXPECT_THAT(pluck(server.requests, &HttpsServer::Request::path), ElementsAre("/feed.json", "/probe"));

    // 22 hours, 1 hour asleep and 1 more make 24. If sleep did not count, only 23 would have
    // passed and no second check would come.
    mac.time.sleep(1h);
    mac.time.advance(1h);
    EXPECT_TRUE(hasChecked(2));
}

} // namespace
} // namespace halvorin::testing
