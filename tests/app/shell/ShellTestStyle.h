// Pins what tab widths depend on, so the overflow tables hold on every
// machine: the Fusion style, one font at a fixed pixel size, and the
// application's own style sheet (tab height, margins and padding).
#pragma once

#include <AppStartup.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

inline void pinTabStyle()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    QApplication::setFont(font);
    qApp->setStyleSheet(AppStartup::styleSheet());
}
