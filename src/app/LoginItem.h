#pragma once

#include "base/Observed.h"
#include "platform/LoginItemService.h"

#include <QString>

#include <optional>

namespace halvorin {

class Preferences;

/// Whether a bundle lies in /Applications or in the user's own Applications folder, at any depth.
bool isInApplicationsFolder(const std::optional<QString>& bundlePath, const QString& home);

/// Whether the application opens at login, as last read from the system. Its getters are observed. Main thread only.
class LoginItem {
public:
    explicit LoginItem(LoginItemService& service);

    bool isEnabled() const { return *m_isEnabled; }
    /// Registered, but the user has yet to allow it in the system's settings.
    bool needsApproval() const { return *m_needsApproval; }
    /// Why the last change failed.
    const std::optional<QString>& errorText() const { return *m_errorText; }

    void refresh();
    void setEnabled(bool on);
    /// Turns the item on, once ever, at the first run from an Applications folder.
    void offerOnFirstRun(Preferences& preferences, const std::optional<QString>& bundlePath, const QString& home);

private:
    LoginItemService& m_service;
    Observed<bool> m_isEnabled;
    Observed<bool> m_needsApproval;
    Observed<std::optional<QString>> m_errorText;
};

} // namespace halvorin
