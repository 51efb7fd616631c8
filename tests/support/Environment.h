#pragma once

#include <QTemporaryDir>

namespace halvorin::testing {

/// Cuts a test program off from the user's home folder, desktop, session bus and locale. Made first in `main`.
class Environment {
public:
    Environment()
    {
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toUtf8());
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        for (const char* name : {"HALVORIN_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY",
                 "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"})
            qunsetenv(name);
    }

private:
    QTemporaryDir m_home;
};

} // namespace halvorin::testing
