#pragma once

#include "support/Testing.h"

#include <QAccessible>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace halvorin::kit {
class Node;
}

namespace halvorin::testing {

/// What a screen reader is told of a control or a text.
struct Control {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    QString hint;
    bool enabled = false;
    bool selected = false;
    bool checked = false;
    bool expanded = false;
    bool focused = false;
    /// In the window's coordinates.
    QRect rect;
};

/// Without the isolates that Halvorin puts around each app's name, which are neither drawn nor spoken.
QString asSeen(QString text);

/// Matches what `User::tabRound` gives when Tab reaches more than `count` controls and each has a name.
inline auto namedStops(size_t count)
{
    return ::testing::AllOf(SizeIs(::testing::Gt(count)), Each(::testing::Ne(QString())));
}

/// Works a window as a person does, with real mouse and key events, and reads what it shows.
///
/// A `name` is an element's accessible name, or else a text that is drawn, such as one line of a button's label. Both
/// are read as they are seen, and all that it reads is read as a person sees or hears it: without the isolates around
/// an app's name.
/// Controls come before plain texts, and `nth` counts among equals in reading order. An open menu takes the window's
/// place. Acting on something that is not there fails the test. Every call settles the window before and after.
class User {
public:
    /// Shows and activates `window`, which is a RootView or holds one.
    explicit User(QWidget& window, std::optional<QSize> size = {});

    /// Serves Qt's events until no redraw is due. It leaves the driven Scheduler alone, and animations running.
    void settle();

    /// Every drawn text in reading order, unshortened. A long list has only the rows that are in or near view.
    QStringList texts();
    /// The names of all accessible elements, in reading order.
    QStringList names();
    bool sees(const QString& name);
    Control control(const QString& name, int nth = 0);
    /// The name of what has the keyboard focus.
    QString focused();
    /// Whether what has the keyboard focus shows the ring that tells where the keyboard is.
    bool seesFocusRing();
    /// The names of what Tab reaches, once round the window from where the focus is.
    QStringList tabRound();
    /// What the window last had screen readers speak.
    QString announcement();

    // These scroll to their target first, even when it is a row that is not built yet.
    void scrollTo(const QString& name, int nth = 0);
    void click(const QString& name, int nth = 0);
    void rightClick(const QString& name, int nth = 0);
    void hover(const QString& name, int nth = 0);
    /// The text of the tooltip that appears over it; empty when none does.
    QString tooltip(const QString& name, int nth = 0);

    /// To whatever has the focus; click a field first.
    void type(const QString& text);
    /// `Qt::Key_Tab`, `Qt::CTRL | Qt::Key_Z`
    void press(QKeyCombination keys);
    /// Turns the wheel over the middle of the window; positive is down.
    void scroll(int points);

    /// Waits for animations to end.
    QImage picture();
    void saveScreenshot(const QString& path);

private:
    QWidget* front() const;
    std::vector<kit::Node*> nodes() const;
    kit::Node* find(const QString& name, int nth) const;
    kit::Node* focusedNode();
    kit::Node* reach(const QString& name, int nth);
    void clickWith(Qt::MouseButton button, const QString& name, int nth);

    QPointer<QWidget> m_window;
};

} // namespace halvorin::testing
