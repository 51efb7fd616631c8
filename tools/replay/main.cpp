// Runs the real engine on a Mac folder under a driven clock, so that weeks of history take seconds to make.
//
//     halvorin-replay MAC-FOLDER EXECUTABLE START
//
// EXECUTABLE lies in the bundle whose catalogue is used. Whoever changes the folder sends commands on standard input,
// a line each, and reads a line in return. Times are seconds since 1970. The end of the input is a clean exit.
//
//     at TIME        skips to that time, unless it has passed
//     watch LINE     waits for the sensor state of that log line, then lets every poll but the slowest run
//     answer STATE   answers the newest alert that is still new

#include "engine/Engine.h"
#include "support/TestMac.h"

#include <QCoreApplication>

#include <unistd.h>

#include <iostream>

namespace halvorin {

namespace {

Date parseTime(const QString& text)
{
    return Date::fromSeconds(text.toDouble());
}

class Replay {
public:
    Replay(const QString& root, const QString& executable, Date start)
        : m_mac(root)
        , m_history(AppDatabase::openWriter(m_mac.files))
    {
        m_mac.time.setCalendar(Calendar(QTimeZone::systemTimeZone()));
        m_mac.time.setNow(start);
        m_history.firstRunDate(start);
        const HostMainBundle bundle(m_mac.folder, Executable{executable});
        const auto catalog = AICatalog::bundled(bundle, m_mac.services.ed25519);
        m_engine.emplace(m_history, catalog, Preferences(m_mac.defaults), m_mac.platform());
        m_engine->start();
    }

    void perform(const QString& command, const QString& argument)
    {
        if (command == u"at")
            m_mac.time.sleep(std::max(parseTime(argument) - m_mac.time.now(), Seconds()));
        else if (command == u"watch")
            watch(SessionTracker::attributions(SensorLogStream::stateInLine({argument}, ::getuid()).value()));
        else if (command == u"answer")
            answer(fromRawValue<AlertState>(argument).value());
        else
            throw std::runtime_error("unknown command: " + command.toStdString());
    }

    void finish() { m_engine->markCleanExit(); }

private:
    void watch(const QSet<Attribution>& sensors)
    {
        m_mac.services.system.reload();
        const bool arrived = m_mac.waitUntil([&] {
            const auto& open = m_engine->tracker().open;
            return m_engine->lastSensorLine() == m_mac.time.now()
                && QSet<Attribution>(open.keyBegin(), open.keyEnd()) == sensors;
        });
        if (!arrived)
            throw std::runtime_error("the sensor state did not arrive");
        m_mac.time.advance(30s);
    }

    void answer(AlertState state)
    {
        const auto waiting = m_history.read(AppDatabase::alerts, AppDatabase::AlertFilter{.state = AlertState::new_});
        if (waiting.empty())
            throw std::runtime_error("there is no alert to answer");
        m_history.write(AppDatabase::setAlertState, state, *waiting.front().id);
    }

    testing::TestMac m_mac;
    AppDatabase m_history;
    std::optional<Engine> m_engine;
};

} // namespace

} // namespace halvorin

int main(int argc, char** argv)
try {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        throw std::runtime_error("expected MAC-FOLDER EXECUTABLE START");

    halvorin::Replay replay(arguments[1], arguments[2], halvorin::parseTime(arguments[3]));
    for (std::string input; std::getline(std::cin, input);) {
        const QString line = QString::fromStdString(input);
        replay.perform(line.section(' ', 0, 0), line.section(' ', 1));
        std::cout << "done" << std::endl;
    }
    replay.finish();
} catch (const std::exception& error) {
    std::cerr << "halvorin-replay: " << error.what() << '\n';
    return 1;
}
