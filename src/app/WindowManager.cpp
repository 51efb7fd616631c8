#include "app/WindowManager.h"

#include "app/AppModel.h"
#include "app/Placement.h"
#include "base/MainThread.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace halvorin {

namespace {

struct Blueprint {
    const char* title;
    QSize size;
    Views::Factory Views::*content;
};

/// In the order of the kinds.
constexpr Blueprint blueprints[] = {
    {"AI apps", {780, 600}, &Views::aiApps},
    {"Weekly Report", {1048, 848}, &Views::report},
    {"Welcome to Halvorin", {520, 700}, &Views::onboarding},
    {"Halvorin Settings", {540, 660}, &Views::settings},
};

} // namespace

/// A window that keeps its position in the user defaults.
class WindowManager::Window final : public QWidget {
public:
    Window(Kind kind, const Platform& platform, std::function<void()> willClose)
        : m_platform(platform)
        , m_positionKey("Halvorin." + rawValue(kind))
        , m_willClose(std::move(willClose))
    {
        const Blueprint& blueprint = blueprints[size_t(kind)];
        setObjectName(rawValue(kind));
        setWindowTitle(blueprint.title);
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        place(blueprint.size);
    }

    void setContent(std::unique_ptr<QWidget> content)
    {
        content->setParent(this);
        m_content = content.release();
        m_content->setGeometry(rect());
    }

    void savePosition()
    {
        m_pendingSave.cancel();
        if (std::exchange(m_moved, false) && pos() != savedPosition())
            m_platform.defaults.set(m_positionKey, QJsonArray{x(), y()});
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // The window manager adds its frame and may choose another place once the window is shown.
        m_fitting = true;
        m_fitted = m_platform.scheduler.after(2s, [this] { m_fitting = false; });
        keepOnScreen();
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (m_content)
            m_content->setGeometry(rect());
        if (m_fitting)
            keepOnScreen();
    }

    void moveEvent(QMoveEvent*) override
    {
        if (m_fitting)
            keepOnScreen();
        if (!isVisible() || isMinimized())
            return;
        m_moved = true;
        m_pendingSave = m_platform.scheduler.after(1s, [this] { savePosition(); });
    }

    void closeEvent(QCloseEvent*) override
    {
        savePosition();
        m_willClose();
    }

private:
    std::optional<QPoint> savedPosition() const
    {
        const QJsonArray saved = m_platform.defaults.value(m_positionKey).toArray();
        return saved.size() == 2 ? std::optional(QPoint(saved[0].toInt(), saved[1].toInt())) : std::nullopt;
    }

    void place(QSize wanted)
    {
        const auto saved = savedPosition();
        const QScreen* screenThen = saved ? QGuiApplication::screenAt(*saved) : nullptr;
        const QRect free = (screenThen ? screenThen : screen())->availableGeometry();
        m_wanted = wanted;
        setFixedSize(Placement::fitted(free, wanted));
        move(Placement::within(free, {saved.value_or(free.center() - rect().center()), size()}).topLeft());
    }

    /// Makes the window smaller, as its content scrolls, and moves it, until it lies on the screen with its frame.
    void keepOnScreen()
    {
        const QRect free = screen()->availableGeometry();
        const QRect outer = frameGeometry();
        if (m_keeping || free.contains(outer))
            return;
        const QScopedValueRollback keeping(m_keeping, true);
        const QRect inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
        const QSize fits = Placement::fitted(free - frame, m_wanted).boundedTo(size());
        if (fits != size())
            setFixedSize(fits);
        move(Placement::within(free, {outer.topLeft(), fits.grownBy(frame)}).topLeft());
    }

    const Platform& m_platform;
    QString m_positionKey;
    std::function<void()> m_willClose;
    QWidget* m_content = nullptr;
    QSize m_wanted;
    bool m_fitting = false;
    bool m_keeping = false;
    Subscription m_fitted;
    bool m_moved = false;
    Subscription m_pendingSave;
};

WindowManager::WindowManager(AppModel& model, Views views)
    : m_model(model)
    , m_views(std::move(views))
    , m_termination(model.desktop().lifecycle.willTerminate.connect([this] {
        for (const auto& [kind, window] : m_windows)
            window->savePosition();
    }))
{
}

WindowManager::~WindowManager() = default;

void WindowManager::open(Kind kind)
{
    assertMainThread();
    willOpen.notify();
    if (kind == Kind::report)
        m_model.reportWindowWillOpen();
    m_model.refresh();

    if (!m_windows.contains(kind))
        m_windows.emplace(kind, makeWindow(kind));
    bringToFront(*m_windows.at(kind));
}

void WindowManager::close(Kind kind)
{
    if (QWidget* open = window(kind))
        open->close();
}

QWidget* WindowManager::window(Kind kind) const
{
    const auto found = m_windows.find(kind);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void WindowManager::addCommands(QWidget& window)
{
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Q})
        new QShortcut(Qt::CTRL | key, &window, &window, [&window] { window.close(); });
    new QShortcut(Qt::CTRL | Qt::Key_Comma, &window, &window, [this] { open(Kind::settings); });
}

void WindowManager::bringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

std::unique_ptr<WindowManager::Window> WindowManager::makeWindow(Kind kind)
{
    auto window = std::make_unique<Window>(kind, m_model.platform(), [this, kind] { windowWillClose(kind); });
    window->setContent((m_views.*blueprints[size_t(kind)].content)(m_model));
    addCommands(*window);
    return window;
}

void WindowManager::windowWillClose(Kind kind)
{
    auto closing = m_windows.extract(kind);
    if (!closing)
        return;
    if (kind == Kind::onboarding)
        m_model.preferences().setOnboardingDone();
    m_closed.push_back(std::move(closing.mapped()));
    m_model.platform().scheduler.post(m_lifetime.guard([this] { m_closed.clear(); }));
}

} // namespace halvorin
