#pragma once

#include "base/MacText.h"
#include "base/Signal.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace halvorin {

/// The system's user notifications. Main thread only; no operation blocks.
class NotificationCenter {
public:
    enum class Authorization { undecided, denied, authorized };

    struct Button {
        QString identifier;
        QString title;
        /// Choosing it brings the application to the front.
        bool foreground = false;

        bool operator==(const Button&) const = default;
    };

    struct Category {
        QString identifier;
        std::vector<Button> buttons;

        bool operator==(const Category&) const = default;
    };

    /// The title and the body are plain text.
    struct Notification {
        QString identifier;
        QString category;
        QString title;
        QString body;
        /// Notifications of one thread are grouped.
        MacText thread;
        QVariantMap userInfo;

        bool operator==(const Notification&) const = default;
    };

    struct Response {
        Notification notification;
        /// Empty for a click on the notification itself.
        QString button;
    };

    virtual ~NotificationCenter() = default;

    virtual void setCategories(std::vector<Category> categories) = 0;
    /// Replaces a delivered notification that has the same identifier.
    virtual void post(const Notification& notification) = 0;
    virtual void withdraw(const QString& identifier) = 0;
    virtual void withdrawAll() = 0;

    /// Both answer later, on the main thread. Only the second may ask the user.
    virtual void readAuthorization(std::function<void(Authorization)> answer) = 0;
    virtual void requestAuthorization(std::function<void(Authorization)> answer) = 0;

    /// The user answered one of our notifications. A dismissal is no answer.
    Signal<Response> responded;
};

} // namespace halvorin
