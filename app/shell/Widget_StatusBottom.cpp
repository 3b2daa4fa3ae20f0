/*
 * Lays out four check boxes in one fixed-height row, with a stretch behind them that keeps them to
 * the left.
 */
#include "Widget_StatusBottom.h"

#include <CXmlLanguage.h>

#include <QCheckBox>
#include <QHBoxLayout>

Widget_StatusBottom::Widget_StatusBottom(QWidget* parent)
    : QFrame(parent)
    , m_motion(new QCheckBox(LoadStringFromID(1182), this))
    , m_videoLoss(new QCheckBox(LoadStringFromID(1183), this))
    , m_alarmInput(new QCheckBox(LoadStringFromID(1184), this))
    , m_hidden(new QCheckBox(LoadStringFromID(1185), this))
{
    auto* layout = new QHBoxLayout(this);
    for (QCheckBox* box : {m_motion, m_videoLoss, m_alarmInput, m_hidden}) {
        // All boxes start ticked, the hidden one too. This happens before an owner can connect to
        // them, so no owner sees a change signal for it.
        box->setChecked(true);
        layout->addWidget(box);
    }
    m_hidden->hide();
    layout->addStretch(0);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
