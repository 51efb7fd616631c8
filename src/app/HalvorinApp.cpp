/*
 * Builds the model before the menu bar mark that uses it, and outlives closed windows.
 */
#include "app/HalvorinApp.h"

#include <QGuiApplication>

namespace halvorin {

HalvorinApp::HalvorinApp(const Platform& platform, const Desktop& desktop, const Views& views)
    : m_model(platform, desktop, views)
    , m_menuBarExtra(m_model, views)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

} // namespace halvorin
