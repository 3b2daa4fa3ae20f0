/*
 * Stretches the page to the viewport and ignores wheel and key events, so Qt offers them to the
 * parent widget and the page stays put.
 */
#include "TqScrollArea.h"

#include <QKeyEvent>
#include <QWheelEvent>

TqScrollArea::TqScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWidgetResizable(true);
    setStyleSheet(".TqScrollArea { border: none; }");
}

void TqScrollArea::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void TqScrollArea::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}
