// What the operator sees of a window a program opens over its main window:
// a stand-in main window that covers the screen's available area in a colour
// of its own and has the focus, and the check that a window opened after it
// is the active window and lies on top on the screen. On top is judged by
// the screen's own pixels along the window's title row, where no video
// moves: they must be the window's own, not the main window's over it.
// Where such a window lies is its geometry(): the program's frames have no
// decoration, and Qt's frameGeometry() adds margins read from the window
// manager's frame window, which stay wrong (a frame counted as 1 x 1) when
// read while openbox is still sizing that window.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace tqtest {

// Frameless over the whole available area, magenta, active.
inline std::unique_ptr<QWidget> showMainWindowStandIn()
{
    auto main = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    main->setAutoFillBackground(true);
    QPalette p = main->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 255));
    main->setPalette(p);
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->show();
    // A loaded machine may keep the server and the manager busy for seconds:
    // the bounds are generous, the waits end as soon as the window is there.
    if (!QTest::qWaitForWindowExposed(main.get(), 30000))
        return nullptr;
    // Asked for once the manager has taken the window on: a request for a
    // window it has not mapped yet is dropped, so it is asked again until the
    // manager has done it.
    QDeadlineTimer deadline(30000);
    do {
        main->activateWindow();
        if (QTest::qWaitFor([&main] { return QApplication::activeWindow() == main.get(); }, 1000))
            return main;
    } while (!deadline.hasExpired());
    return nullptr;
}

// The main window takes the focus back, as when the operator clicks it. The
// operator's click goes to the window manager, which always follows it; a
// program's request may be put off while one of the window's transient
// windows has the focus, so it is asked again until the manager has done it.
inline bool activateAgain(QWidget* main)
{
    QDeadlineTimer deadline(30000);
    do {
        main->raise();
        main->activateWindow();
        if (QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }, 1000))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// Whether `window` lies on top along its title row, active or not (the
// operator may work in the main window beside it).
inline bool onTopOnScreen(QWidget* window, QString* why)
{
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QImage screen = window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const int y = 6;
    int same = 0, all = 0;
    for (int x = own.width() / 5; x < own.width() * 4 / 5; x += 4) {
        ++all;
        if (screen.pixel(origin + QPoint(x, y)) == own.pixel(x, y))
            ++same;
    }
    if (all == 0 || same * 10 < all * 9) {
        *why = QStringLiteral("%1 of %2 pixels of the title row on the screen at (%3, %4)")
                   .arg(same)
                   .arg(all)
                   .arg(origin.x())
                   .arg(origin.y());
        return false;
    }
    return true;
}

// Whether `window` is the active window and on top along its title row.
inline bool shownInFront(QWidget* window, QString* why)
{
    if (QApplication::activeWindow() != window) {
        const QWidget* active = QApplication::activeWindow();
        *why = QStringLiteral("the active window is %1")
                   .arg(active ? QString::fromLatin1(active->metaObject()->className()) : QStringLiteral("none"));
        return false;
    }
    return onTopOnScreen(window, why);
}

} // namespace tqtest
