/*
 * Works out the outline width from the connected screens, and maps sensors and alerts to their
 * colours and symbol names. The switches have no default, so a new enumerator needs its case here:
 * running past one is undefined behaviour in a release build.
 */
#include "ui/kit/style/Brand.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace halvorin::Brand {

double hairline()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return 0.5;
    // Screens at ratios 2 and 3 give 0.5; the floor of 1 keeps the line from growing wider than 1.
    return 1 / std::max(1.0, std::ranges::min(screens, {}, &QScreen::devicePixelRatio)->devicePixelRatio());
}

Color color(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return camera;
    case Sensor::mic: return mic;
    case Sensor::screen: return screen;
    }
    Q_UNREACHABLE();
}

QString symbol(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return "video";
    case Sensor::mic: return "mic";
    case Sensor::screen: return "display";
    }
    Q_UNREACHABLE();
}

QString symbol(AlertType type)
{
    switch (type) {
    case AlertType::permission: return "exclamationmark.shield";
    case AlertType::agent: return "cursorarrow.rays";
    case AlertType::keyboard: return "keyboard";
    case AlertType::remote: return "rectangle.on.rectangle";
    case AlertType::mic: return "mic";
    case AlertType::network: return "globe";
    case AlertType::startup: return "power";
    case AlertType::sleeper: return "moon.zzz";
    }
    Q_UNREACHABLE();
}

} // namespace halvorin::Brand
