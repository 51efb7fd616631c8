/*
 * Carries an update from the feed to the restarted program. A check is a chain of callbacks:
 * `check` fetches the feed, `consider` decides whether its release is wanted, and `keep` has the
 * download verified and stored in the background. The ways out of the chain meet in `finishCheck`,
 * which resets the flags and answers the user if one is waiting. A stored release stays in
 * `m_waiting` until the user restarts for it or the program terminates.
 */
#include "platform/host/update/HostUpdateFramework.h"

#include "base/Lifetime.h"
#include "platform/host/update/UpdateInstaller.h"

namespace halvorin {

namespace {
constexpr Seconds checkInterval = 24h;
constexpr qint64 feedSizeLimit = 65'536;
constexpr auto failureMessage = "Halvorin could not be updated";
} // namespace

class HostUpdateFramework::Controller final : public UpdateController {
public:
    // Connecting to the termination here means that a waiting release is installed on quitting
    // even if its offer was never answered.
    Controller(const HostUpdateFramework& framework, Delegate delegate)
        : m_platform(framework.m_platform)
        , m_lifecycle(framework.m_lifecycle)
        , m_dialogs(framework.m_dialogs)
        , m_delegate(std::move(delegate))
        , m_installer(m_platform.files, m_platform.ed25519, m_platform.mainBundle, framework.m_executable)
        , m_atTermination(m_lifecycle.willTerminate.connect([this] { installWaiting(); }))
    {
    }

    void start() override
    {
        // Timers stand still during sleep, so a daily one would take days on a laptop.
        m_timer = m_platform.scheduler.every(1h, 10min, [this] {
            // The time counts from the start of the last check, whether it succeeded or not, so a
            // check that the user asked for also puts off the next daily one.
            if (m_platform.clock.sinceBoot() - m_lastCheck >= checkInterval)
                check();
        });
        check();
    }

    void checkForUpdates() override
    {
        // Set before `check`, which returns at once when a check is running. That running check
        // then tells the user its outcome.
        m_userIsWaiting = true;
        check();
    }

private:
    using Failure = UpdateInstaller::Failure;

    QString info(const QString& key) const { return m_platform.mainBundle.infoText(key).value_or(""); }
    QUrl feedURL() const { return {info(feedURLKey)}; }

    void check()
    {
        if (std::exchange(m_isChecking, true))
            return;
        m_lastCheck = m_platform.clock.sinceBoot();
        fetch(feedURL(), feedSizeLimit, "The update server could not be reached.",
            [this](const QByteArray& feed) { consider(feed); });
    }

    void fetch(const QUrl& url, qint64 sizeLimit, const QString& failure, std::function<void(const QByteArray&)> then)
    {
        auto done = [this, failure, then = std::move(then)](const std::optional<Https::Response>& response) {
            if (response && response->status == 200)
                then(response->body);
            else
                finishCheck(failure);
        };
        m_request = m_platform.https.get(url, sizeLimit, std::move(done));
    }

    void consider(const QByteArray& feed)
    {
        const auto release = Release::fromFeed(feed);
        if (!release)
            return finishCheck("The update server's answer could not be read.");
        // A waiting release takes the place of the running version in the comparison, so it is not
        // downloaded twice: with 45 running and 46 waiting, a feed with 46 ends the check, and one
        // with 47 goes on.
        if (!release->isNewerThan(m_waiting ? m_waiting->version : info(Release::versionKey)))
            return finishCheck(std::nullopt);
        // Asked before the download, which would be of no use in a place that cannot be written
        // to.
        if (const Failure failure = m_installer.checkPlace())
            return finishCheck(failure);
        // A relative archive is looked up beside the feed.
        fetch(feedURL().resolved(release->archive), BundleArchive::sizeLimit, "The update could not be downloaded.",
            [this, release](const QByteArray& packed) { keep(*release, packed); });
    }

    void keep(const Release& release, const QByteArray& packed)
    {
        // `m_waiting` has to be set before `finishCheck`, which reads it to decide between
        // installing and telling the user.
        const auto announce = [this, release](const Failure& failure) {
            if (!failure) {
                m_waiting = release;
                m_delegate.ready(release.displayVersion, m_lifetime.guard([this] { installNow(); }));
            }
            finishCheck(failure);
        };
        // `bind_front` copies the installer, the release and the bytes, so the background work
        // does not depend on these objects staying alive.
        m_platform.scheduler.inBackground(
            std::bind_front(&UpdateInstaller::keep, m_installer, release, packed), m_lifetime.guard(announce));
    }

    void finishCheck(const Failure& failure)
    {
        m_isChecking = false;
        // The flags are cleared before anything else happens, because `installNow` would only
        // queue itself again while `m_isChecking` is set.
        const bool userAsked = std::exchange(m_userIsWaiting, false);
        const bool installs = std::exchange(m_installsAfterCheck, false);
        if (failure)
            m_platform.log.failure(Log::Category::app, "Checking for updates", *failure);

        // A requested installation goes ahead even after a failed check, as long as an earlier
        // release is still waiting.
        if (installs && m_waiting)
            installNow();
        else if (userAsked)
            tellOutcome(failure);
    }

    void tellOutcome(const Failure& failure)
    {
        if (failure)
            return m_dialogs.showAlert({failureMessage, *failure}, {});
        if (!m_waiting) {
            const QString text = "Version " + info(Release::displayVersionKey) + " is the newest one.";
            return m_dialogs.showAlert({"Halvorin is up to date", text}, {});
        }
        const Dialogs::Alert offer = {
            .message = "Version " + m_waiting->displayVersion + " is ready",
            .informativeText = "It installs when Halvorin quits.",
            .buttons = {"Restart to update", "Later"},
        };
        m_dialogs.showAlert(offer, m_lifetime.guard([this](int button) {
            if (button == 0)
                installNow();
        }));
    }

    void installNow()
    {
        if (m_isInstalled)
            return;
        // The offer outlives a failed attempt, which used up the download; and a running check may be replacing it.
        if (!m_waiting || m_isChecking) {
            // After a failed attempt at 46 nothing is waiting, so the new check compares the feed
            // with the running 45, downloads 46 again and then installs it.
            m_installsAfterCheck = true;
            return checkForUpdates();
        }
        if (const Failure failure = installWaiting())
            tellOutcome(failure);
        else
            m_lifecycle.relaunch();
    }

    Failure installWaiting()
    {
        // Taking the release out first gives it a single attempt: after `installNow`, the call at
        // termination finds nothing left to install.
        const auto release = std::exchange(m_waiting, std::nullopt);
        if (!release)
            return std::nullopt;
        const Failure failure = m_installer.install(*release);
        m_isInstalled = !failure;
        if (failure)
            m_platform.log.failure(Log::Category::app, "Installing the update", *failure);
        return failure;
    }

    Platform m_platform;
    Lifecycle& m_lifecycle;
    Dialogs& m_dialogs;
    Delegate m_delegate;
    UpdateInstaller m_installer;

    Seconds m_lastCheck{};
    bool m_isChecking = false;
    bool m_userIsWaiting = false;
    bool m_installsAfterCheck = false;
    bool m_isInstalled = false;
    std::optional<Release> m_waiting;

    // These come last so that they are destroyed first, while the members that their callbacks use
    // still exist.
    Subscription m_atTermination;
    Subscription m_timer;
    Subscription m_request;
    Lifetime m_lifetime;
};

HostUpdateFramework::HostUpdateFramework(
    const Platform& platform, Lifecycle& lifecycle, Dialogs& dialogs, Executable executable)
    : m_platform(platform)
    , m_lifecycle(lifecycle)
    , m_dialogs(dialogs)
    , m_executable(std::move(executable))
{
}

std::unique_ptr<UpdateController> HostUpdateFramework::makeController(Delegate delegate)
{
    return std::make_unique<Controller>(*this, std::move(delegate));
}

} // namespace halvorin
