#pragma once

#include "app/Views.h"
#include "base/Lifetime.h"
#include "base/Observed.h"

#include <QSystemTrayIcon>

namespace halvorin {

struct TrayState;

/// The mark in the menu bar, and the tray that drops from it. On a desktop that has no place for the mark, the tray is
/// a small ordinary window until it has one. Main thread only.
class MenuBarExtra {
public:
    MenuBarExtra(AppModel& model, Views views);
    ~MenuBarExtra();

    /// The mark's tooltip: "Halvorin · Camera: FaceTime · 3 to review".
    static QString label(const TrayState& tray);

    const QSystemTrayIcon& mark() const { return m_mark; }
    /// Null until the tray is first shown.
    QWidget* trayWindow() const;

    /// What a click on the mark does.
    void toggleTray();

private:
    class TrayWindow;

    /// What the mark shows.
    struct Look {
        bool alert = false;
        bool filled = false;
        bool dark = false;

        bool operator==(const Look&) const = default;
    };

    void updateMark();
    void showMarkOrWindow();
    /// False while the desktop has no place for it.
    bool showMark();
    void showTray(Qt::WindowType type);
    void closePopup();

    AppModel& m_model;
    Views m_views;
    QSystemTrayIcon m_mark;
    /// Nothing until the mark is first given an image.
    std::optional<Look> m_shownLook;
    std::unique_ptr<TrayWindow> m_tray;

    Observer m_observer;
    Subscription m_windowOpening;
    Subscription m_reopening;
    Subscription m_menuBarWatch;
    Lifetime m_lifetime;
};

} // namespace halvorin
