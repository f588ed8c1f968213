// The floor of a Qt 6 tray program: one window of the control panel's size
// (293 x 240 content) with its title, and a tray icon painted in code.
// Nothing else. scripts/measure times Vellary's launch against it.
//
// With --tick it also wakes twice a second on a timer that does nothing, as
// the control panel's blink timer does: the floor of the idle cost.

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
        p.drawEllipse(QRectF(2, 2, 18, 18));
    }
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.show();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vellary"));
    window.setFixedSize(293, 240);
    window.show();

    QTimer tick;
    if (QApplication::arguments().contains(QStringLiteral("--tick"))) {
        tick.setTimerType(Qt::CoarseTimer);
        QObject::connect(&tick, &QTimer::timeout, &tick, [] {});
        tick.start(500);
    }
    return QApplication::exec();
}
