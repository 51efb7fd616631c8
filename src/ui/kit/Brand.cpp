#include "ui/kit/Brand.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>

namespace halvorin::Brand {

namespace {

/// One font draws Chinese, Japanese and Korean; its regional faces differ in the shapes of shared characters.
QString cjkFont()
{
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    case QLocale::Korean: return "Noto Sans CJK KR";
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalChineseScript ? "Noto Sans CJK TC" : "Noto Sans CJK SC";
    default: return "Noto Sans CJK JP";
    }
}

} // namespace

QStringList fonts(bool monospaced, bool forPaper)
{
    static const auto all = [](const QString& first, const QString& emoji) {
        return QStringList{first, "Noto Sans", "Noto Sans Hebrew", "Noto Sans Arabic", "Noto Sans Devanagari",
            "Noto Sans Bengali", "Noto Sans Tamil", "Noto Sans Thai", "Noto Sans Armenian", "Noto Sans Georgian",
            "Noto Sans Ethiopic", cjkFont(), emoji};
    };
    static const QStringList lists[2][2] = {{all("Inter", "Noto Color Emoji"), all("Inter", "Symbola")},
        {all("JetBrains Mono", "Noto Color Emoji"), all("JetBrains Mono", "Symbola")}};
    return lists[monospaced][forPaper];
}

double hairline()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return 0.5;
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
