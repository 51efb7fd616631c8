#include "app/MenuBarExtra.h"

#include "app/AccessiblePopups.h"
#include "app/AppModel.h"
#include "app/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace halvorin {

/// As large as its content. As a popup it stays beside the mark, whatever its size.
class MenuBarExtra::TrayWindow final : public QWidget {
public:
    explicit TrayWindow(std::unique_ptr<QWidget> content)
    {
        setObjectName("tray");
        setWindowTitle("Halvorin");
        // The click on the mark that closes the popup must not go on to open it again.
        setAttribute(Qt::WA_NoMouseReplay);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content.release());
    }

    bool isPopup() const { return windowType() == Qt::Popup; }

    void attachTo(const QRect& mark)
    {
        m_mark = mark;
        layout()->activate();
        followMark();
    }

protected:
    void resizeEvent(QResizeEvent*) override { followMark(); }

private:
    void followMark()
    {
        if (!isPopup())
            return;
        const QScreen* markScreen = QGuiApplication::screenAt(m_mark.center());
        move(Placement::beside((markScreen ? markScreen : screen())->availableGeometry(), m_mark, size()).topLeft());
    }

    QRect m_mark;
};

MenuBarExtra::MenuBarExtra(AppModel& model, Views views)
    : m_model(model)
    , m_views(std::move(views))
    , m_observer([this] { m_model.platform().scheduler.post(m_lifetime.guard([this] { updateMark(); })); })
    , m_windowOpening(model.windows().willOpen.connect([this] { closePopup(); }))
    , m_reopening(model.desktop().singleInstance.reopenRequested.connect([this] { showMarkOrWindow(); }))
{
    makePopupsAccessible();
    QObject::connect(&m_mark, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click soon after the one that closed the tray arrives as a double click.
        using enum QSystemTrayIcon::ActivationReason;
        if (reason == Trigger || reason == DoubleClick || reason == Context)
            toggleTray();
    });
    updateMark();
    showMarkOrWindow();
}

MenuBarExtra::~MenuBarExtra() = default;

QString MenuBarExtra::label(const TrayState& tray)
{
    QStringList parts = {"Halvorin"};
    if (!tray.sensingSummary.isEmpty())
        parts.append(tray.sensingSummary);
    if (tray.toReview > 0)
        parts.append(QString::number(tray.toReview) + " to review");
    return parts.join(" · ");
}

QWidget* MenuBarExtra::trayWindow() const
{
    return m_tray.get();
}

void MenuBarExtra::updateMark()
{
    m_observer.track([&] {
        const TrayState& tray = m_model.tray();
        // A tooltip with a tag in it is taken for markup, and there is no way to say that it is not.
        m_mark.setToolTip(label(tray).replace('<', u'‹'));
        // A bar is sent the image again whenever it is handed one, even the same.
        const Look look{tray.toReview > 0, tray.sensing, *m_model.platform().appearance.dark};
        if (look != m_shownLook) {
            m_mark.setIcon(m_views.menuBarImage(look.alert, look.filled, look.dark));
            m_shownLook = look;
        }
    });
}

void MenuBarExtra::toggleTray()
{
    if (m_tray && m_tray->isVisible() && m_tray->isPopup())
        closePopup();
    else
        showTray(Qt::Popup);
}

void MenuBarExtra::closePopup()
{
    if (m_tray && m_tray->isPopup())
        m_tray->close();
}

void MenuBarExtra::showMarkOrWindow()
{
    if (showMark())
        return;
    showTray(Qt::Window);
    // At login the panel can start after us, and nothing announces it.
    m_menuBarWatch = m_model.platform().scheduler.every(3s, 1s, [this] { showMark(); });
}

bool MenuBarExtra::showMark()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_menuBarWatch.cancel();
    m_mark.show();
    if (m_tray && !m_tray->isPopup())
        m_tray->close();
    return true;
}

void MenuBarExtra::showTray(Qt::WindowType type)
{
    m_model.refresh();
    m_model.updateNotificationStatus();
    if (!m_tray) {
        m_tray = std::make_unique<TrayWindow>(m_views.tray(m_model));
        m_model.windows().addCommands(*m_tray);
    }
    if (m_tray->windowType() != type)
        m_tray->setWindowFlags(type);

    // Some panels do not tell where the mark is, but the pointer has just clicked it.
    const QRect mark = m_mark.geometry();
    m_tray->attachTo(mark.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : mark);
    WindowManager::bringToFront(*m_tray);
}

} // namespace halvorin
