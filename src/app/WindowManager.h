#pragma once

#include "app/Views.h"
#include "base/Lifetime.h"
#include "base/Signal.h"
#include "store/Enumerations.h"

#include <map>

namespace halvorin {

/// The four ordinary windows: at most one of each kind, made when it is asked for and destroyed when it closes. A
/// window has a fixed size and opens where it was last. Main thread only.
class WindowManager {
public:
    /// The raw value is the window's object name.
    enum class Kind { aiApps, report, onboarding, settings };

    WindowManager(AppModel& model, Views views);
    ~WindowManager();

    /// Refreshes the model and brings the window to the front.
    void open(Kind kind);
    /// The content lives until the next turn of the main queue, so it may close its own window. However the setup
    /// window closes, the setup counts as done.
    void close(Kind kind);

    /// Null while that window is not open.
    QWidget* window(Kind kind) const;
    bool hasWindows() const { return !m_windows.empty(); }

    /// Gives a window the application's commands: ⌘W and ⌘Q close it, and ⌘, opens the settings.
    void addCommands(QWidget& window);

    /// Shows a window, also from the Dock, and gives it the keyboard.
    static void bringToFront(QWidget& window);

    /// A window is about to come to the front.
    Signal<> willOpen;

private:
    class Window;

    std::unique_ptr<Window> makeWindow(Kind kind);
    void windowWillClose(Kind kind);

    AppModel& m_model;
    Views m_views;
    std::map<Kind, std::unique_ptr<Window>> m_windows;
    std::vector<std::unique_ptr<Window>> m_closed;
    Subscription m_termination;
    Lifetime m_lifetime;
};

template <>
inline constexpr std::array rawValues<WindowManager::Kind> = {"aiApps", "report", "onboarding", "settings"};

} // namespace halvorin
