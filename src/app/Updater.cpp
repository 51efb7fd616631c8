#include "app/Updater.h"

#include "base/MainThread.h"

#include <QUrl>

namespace halvorin {

Updater::Updater(const MainBundle& bundle, UpdateFramework& framework, bool isTestRun)
    : m_isConfigured(configurationIsValid(bundle))
{
    if (!m_isConfigured || isTestRun)
        return;
    m_controller = framework.makeController({.ready = std::bind_front(&Updater::updateReady, this)});
    m_controller->start();
}

bool Updater::configurationIsValid(const MainBundle& bundle)
{
    const QString feed = bundle.infoText(UpdateFramework::feedURLKey).value_or("");
    const QUrl url(feed, QUrl::StrictMode);
    return feed.startsWith("https:") && url.isValid() && !url.host().isEmpty()
        && !bundle.infoText(UpdateFramework::publicKeyKey).value_or("").isEmpty();
}

void Updater::installNow() const
{
    if (const auto install = m_installNow)
        install();
}

void Updater::checkNow()
{
    if (m_controller)
        m_controller->checkForUpdates();
}

void Updater::updateReady(const QString& version, std::function<void()> install)
{
    assertMainThread();
    m_installNow = std::move(install);
    m_readyVersion.set(version);
    onReady();
}

} // namespace halvorin
