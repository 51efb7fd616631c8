/*
 * Renders a window in full before and after a redraw and compares the two pictures pixel by pixel
 * against the region that was repainted. An event filter on the application attaches the check to
 * a RootView when it is shown. willRedraw has to come before redrawn, which uses up the stored
 * picture.
 */
#include "support/widget_runner/RepaintCheck.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace halvorin::testing {

namespace {

class Installer : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // A window shown again keeps its observer, and with it a picture taken but not yet
            // compared.
            if (auto* view = dynamic_cast<RootView*>(object); view && !view->repaintObserver())
                view->setRepaintObserver(std::make_unique<RepaintCheck>());
        }
        return false;
    }
};

QString boxesOf(const QRegion& region)
{
    QString boxes;
    for (const QRect& box : region)
        boxes += QStringLiteral(" %1, %2 %3×%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    return boxes.isEmpty() ? QStringLiteral(" none") : boxes;
}

} // namespace

void RepaintCheck::willRedraw(const RootView& view)
{
    m_before = view.rendered();
}

void RepaintCheck::redrawn(const RootView& view, const QRegion& repainted)
{
    const std::optional<QImage> before = std::exchange(m_before, std::nullopt);
    const QImage after = view.rendered();
    // A window that changed its size is painted again whole.
    if (!before || before->size() != after.size())
        return;
    // Pictures count device pixels and the region counts points: at a ratio of 2, pixel 5 lies in
    // point 2.
    const double ratio = after.devicePixelRatio();
    for (int y = 0; y < after.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before->constScanLine(y));
        const auto* is = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            const QPoint point(int(x / ratio), int(y / ratio));
            if (was[x] == is[x] || repainted.contains(point))
                continue;
            ADD_FAILURE() << "A redraw of " << view.windowTitle().toStdString() << " changed the point " << point.x()
                          << ", " << point.y() << " outside what it paints again:" << boxesOf(repainted).toStdString();
            return;
        }
    }
}

void RepaintCheck::installOnEveryWindow()
{
    // Static, because the application keeps a bare pointer to the filter after this call returns.
    static Installer installer;
    qApp->installEventFilter(&installer);
}

} // namespace halvorin::testing
