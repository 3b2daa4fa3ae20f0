/*
 * Stores the label pointer, null by default, and sets its object name only in setStyle.
 */
#include "TQ_emap_Curwindow.h"

TQ_emap_Curwindow::TQ_emap_Curwindow(QWidget* parent)
    : QWidget(parent)
{
}

TQ_emap_Curwindow::TQ_emap_Curwindow(TQPicLable* label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
}

void TQ_emap_Curwindow::setStyle() { setObjectName(QStringLiteral("TQEmapCurWindow")); }
