#pragma once

#include <system_error>

namespace halvorin {

/// The address of the list of login items in System Settings.
inline constexpr auto loginItemsPane = "x-apple.systempreferences:com.apple.LoginItems-Settings.extension";

/// The system's record of whether this application opens at login. Main thread only.
class LoginItemService {
public:
    enum class Status {
        notRegistered,
        enabled,
        /// Registered, but switched off in the system's own settings.
        requiresApproval,
    };

    virtual ~LoginItemService() = default;

    virtual Status status() const = 0;
    virtual std::error_code registerApplication() = 0;
    /// Not being registered is no error.
    virtual std::error_code unregisterApplication() = 0;
    /// Shows the system's own list of login items.
    virtual void openSystemSettings() = 0;
};

} // namespace halvorin
