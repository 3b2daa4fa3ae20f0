/*
 * Moves a widget between its page stack and a black window without a frame. A table keyed by the
 * widget records each visit: enter() adds the entry, leave() takes it out and undoes the move, and
 * isShown() and holder() just look it up. The table is shared by the whole process and has no
 * lock, so the calls belong on the GUI thread, as widget calls do.
 */
#include "TqFullScreen.h"

#include "VideoWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Guarded pointers: either widget may be destroyed during the visit, and leave() then finds null.
struct Visit
{
    QPointer<QWidget> holder;
    QPointer<QStackedWidget> stack;
};

QHash<const QWidget*, Visit>& visits()
{
    static QHash<const QWidget*, Visit> map;
    return map;
}

} // namespace

void TqFullScreen::enter(QWidget* content, QStackedWidget* stack)
{
    if (!content || !stack || isShown(content))
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = stack->screen();

    auto* holder = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    holder->setAttribute(Qt::WA_DeleteOnClose, false);
    holder->setObjectName(QStringLiteral("fullscreenholder"));
    QPalette black = holder->palette();
    black.setColor(QPalette::Window, Qt::black);
    holder->setPalette(black);
    holder->setAutoFillBackground(true);
    // The content's video moves into it once it shows.
    VideoWindow::prepare(holder);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* top = stack->window();
    // removeWidget() also hides the widget, hence the show() below.
    stack->removeWidget(content);
    layout->addWidget(content);
    content->show();
    visits().insert(content, Visit{holder, stack});
    // A widget destroyed during its visit takes its entry along, or a later widget at the same
    // address would count as shown.
    QObject::connect(content, &QObject::destroyed, holder, [content, holder] {
        visits().remove(content);
        holder->deleteLater();
    });
    // Placed on the screen before it is mapped: a window manager then has
    // nothing to place, and the window covers the screen from its first
    // frame instead of appearing at the mouse first.
    if (screen) {
        holder->setScreen(screen);
        holder->setGeometry(screen->geometry());
    }
    holder->showFullScreen();
    holder->raise();
    holder->activateWindow();
    content->setFocus(Qt::OtherFocusReason);
    // Hidden last, so that a window of the application is on screen throughout.
    if (top && top != holder)
        top->hide();
}

void TqFullScreen::leave(QWidget* content)
{
    const auto it = visits().find(content);
    if (it == visits().end())
        return;
    // Copied, since erase() invalidates the iterator.
    const Visit visit = it.value();
    visits().erase(it);
    if (visit.stack) {
        visit.stack->addWidget(content);
        visit.stack->setCurrentWidget(content);
        content->show();
        if (QWidget* top = visit.stack->window()) {
            top->show();
            top->raise();
            top->activateWindow();
        }
    } else {
        // The stack is gone: taken out of the holder, the widget outlives it and has no parent.
        content->setParent(nullptr);
    }
    if (visit.holder) {
        visit.holder->hide();
        visit.holder->deleteLater();
    }
}

bool TqFullScreen::isShown(const QWidget* content)
{
    return visits().contains(content);
}

QWidget* TqFullScreen::holder(const QWidget* content)
{
    const auto it = visits().constFind(content);
    return it == visits().constEnd() ? nullptr : it->holder.data();
}
