// Fills a Mac folder, in which Halvorin is installed, and gives it a history that ends now.
//
//     halvorin-bench-mac MAC-FOLDER typical|heavy|tenfold

#include "Workload.h"
#include "engine/Engine.h"

#include <QCoreApplication>

#include <iostream>

namespace halvorin::bench {

namespace {

const std::map<QString, Workload> workloads = {
    // clang-format off
    //           processes    apps  grants  launch items  days  sessions  alerts
    {"typical", {      600,    150,    300,           60,   30,    1'000,    200}},
    {"heavy",   {      600,  1'000,    500,          300,   90,   20'000,  2'000}},
    {"tenfold", {      600, 10'000,  5'000,        3'000,   90,  200'000, 20'000}},
    // clang-format on
};

/// One run of the real engine, which reads every source once.
void watchOnce(testing::TestMac& mac, const AppDatabase& history, Date now)
{
    mac.time.setNow(now);
    history.firstRunDate(now);
    const HostMainBundle bundle(
        mac.folder, {mac.files.nativePath("/Applications/Halvorin.app/Contents/MacOS/Halvorin")});
    Engine engine(history, AICatalog::bundled(bundle, mac.services.ed25519), Preferences(mac.defaults), mac.platform());
    engine.start();
    engine.markCleanExit();
}

void make(const QString& root, const Workload& workload)
{
    const Date now = Date::fromMilliseconds(QDateTime::currentMSecsSinceEpoch());
    testing::TestMac mac(root);
    mac.time.setCalendar(Calendar(QTimeZone::systemTimeZone()));
    workload.layOut(mac);

    Preferences preferences(mac.defaults);
    preferences.setHistoryDays(workload.days);
    preferences.setOnboardingDone();
    preferences.setReportNotification(false);

    const AppDatabase history(AppDatabase::openWriter(mac.files));
    watchOnce(mac, history, now - std::chrono::days(workload.days));
    history.write([&](Connection& db) { workload.recordHistory(db, mac, now); });
    watchOnce(mac, history, now);
}

} // namespace

} // namespace halvorin::bench

int main(int argc, char** argv)
try {
    using halvorin::bench::workloads;
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3 || !workloads.contains(arguments[2]))
        throw std::runtime_error("expected MAC-FOLDER typical|heavy|tenfold");
    halvorin::bench::make(arguments[1], workloads.at(arguments[2]));
} catch (const std::exception& error) {
    std::cerr << "halvorin-bench-mac: " << error.what() << '\n';
    return 1;
}
