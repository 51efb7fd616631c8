// The floor under Halvorin's memory and start: an icon in the system tray, and nothing else.
// It prints one line once its event loop runs.

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QPixmap image(18, 18);
    image.fill(Qt::gray);
    QSystemTrayIcon icon(image);
    icon.show();
    QTimer::singleShot(0, [] { std::cout << "running" << std::endl; });
    return QApplication::exec();
}
