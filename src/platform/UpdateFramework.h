#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace halvorin {

/// Looks for updates, downloads them, and installs them when the application terminates. Destroying it stops all that.
class UpdateController {
public:
    virtual ~UpdateController() = default;

    /// Checks now and then daily, without a word to the user.
    virtual void start() = 0;
    /// Checks at the user's request, and tells them the outcome.
    virtual void checkForUpdates() = 0;
};

/// Software updates from a signed feed. The feed and its key are the bundle's own, which no user default overrides,
/// and a request carries no profile of the system. Main thread only.
class UpdateFramework {
public:
    /// Keys of the bundle's Info.plist: an https address, and an Ed25519 key in base64.
    static constexpr auto feedURLKey = "HalvorinUpdateFeedURL";
    static constexpr auto publicKeyKey = "HalvorinUpdatePublicKey";

    struct Delegate {
        /// An update is downloaded and verified. `installNow` installs it and relaunches.
        std::function<void(const QString& displayVersion, std::function<void()> installNow)> ready;
    };

    virtual ~UpdateFramework() = default;

    /// The controller is not started yet.
    virtual std::unique_ptr<UpdateController> makeController(Delegate delegate) = 0;
};

} // namespace halvorin
