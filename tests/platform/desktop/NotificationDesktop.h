#pragma once

#include "support/TestMac.h"

#include <QProcess>

namespace halvorin::testing {

/// A private bus and a virtual display on which the real `dunst` can be started, and used as a person would.
class NotificationDesktop {
public:
    explicit NotificationDesktop(TestMac& mac);

    QString busAddress() const { return m_busAddress; }

    void startService();
    void stopService();
    /// Makes the service hang, or go on.
    void setFrozen(bool frozen);

    int shownCount();
    /// Whether a notification of that title has ever been shown.
    bool hasReceived(const QString& title) const;
    /// Of the topmost notification.
    void clickBody();
    /// Opens the menu of all buttons, picks the line that holds `title`, and returns the menu.
    QString pressButton(const QString& title);
    /// Dismisses what is shown, and returns it as "title: text as drawn, in markup".
    QStringList dismissAll();

private:
    class Daemon : public QProcess {
    public:
        Daemon();
        ~Daemon() override { stop(); }

        QString firstLine();
        void stop();
    };

    QByteArray control(const QStringList& arguments);
    QStringList history();

    TestMac& m_mac;
    Daemon m_display;
    Daemon m_bus;
    Daemon m_service;
    QString m_busAddress;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

} // namespace halvorin::testing
