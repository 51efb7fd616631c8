/*
 * Mirrors the system's login item in observed values: a change goes to the service, then the
 * status is read back, so the getters show what the system reports and not what was asked for.
 */
#include "app/LoginItem.h"

#include "store/Preferences.h"

namespace halvorin {

bool isInApplicationsFolder(const std::optional<QString>& bundlePath, const QString& home)
{
    // The closing slash keeps a sibling such as `/ApplicationsOld` from matching.
    return bundlePath && (bundlePath->startsWith("/Applications/") || bundlePath->startsWith(home + "/Applications/"));
}

LoginItem::LoginItem(LoginItemService& service)
    : m_service(service)
{
    refresh();
}

void LoginItem::refresh()
{
    const auto status = m_service.status();
    m_isEnabled.set(status == LoginItemService::Status::enabled);
    m_needsApproval.set(status == LoginItemService::Status::requiresApproval);
}

void LoginItem::setEnabled(bool on)
{
    const std::error_code error = on ? m_service.registerApplication() : m_service.unregisterApplication();
    m_errorText.set(error ? std::optional(QString::fromStdString(error.message())) : std::nullopt);
    refresh();
}

void LoginItem::offerOnFirstRun(Preferences& preferences, const std::optional<QString>& bundlePath, const QString& home)
{
    if (preferences.loginItemOffered() || !isInApplicationsFolder(bundlePath, home))
        return;
    // Noted before the attempt, so a registration that fails is not tried again at the next start.
    preferences.setLoginItemOffered();
    setEnabled(true);
}

} // namespace halvorin
