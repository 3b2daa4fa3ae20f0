#include "TqStackedWidget.h"

#include <QKeyEvent>

TqStackedWidget::TqStackedWidget(QWidget* parent)
    : QStackedWidget(parent)
{
}

void TqStackedWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        setFocus();
        QStackedWidget::keyPressEvent(event);
        return;
    }
    if (!isFullScreen())
        return;
    // Callers make a page full screen by turning the stack into a window of
    // its own; a sub-window flag puts it back into its parent.
    setFocus();
    setWindowFlags(Qt::SubWindow);
    if (window())
        window()->show();
    showNormal();
}
