/*
 * Builds a small question box, a label over a Yes and a Cancel button, and turns each click into a
 * doneRequest with a result code. It neither clears a preset nor closes itself; both are left to
 * whoever handles that signal.
 */
#include "widget_mainview_ptz_preset_informatiom.h"

#include <CXmlLanguage.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

widget_mainview_ptz_preset_informatiom::widget_mainview_ptz_preset_informatiom(QWidget* parent)
    : Widget_DialogBase(parent)
{
    setFixedSize(291, 100);
    auto* layout = new QVBoxLayout(this);
    // The label and the frame start without a parent. Adding them to the layout installed on this
    // widget hands them over, so they are deleted with it.
    auto* label = new QLabel(LoadStringFromID(1404));
    label->setObjectName(QStringLiteral("preinflabel"));
    label->setMinimumSize(131, 31);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("preinfoframe"));
    frame->setMinimumHeight(40);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 3, 0, 3);
    m_btnYes = new QPushButton(LoadStringFromID(1498));
    m_btnYes->setObjectName(QStringLiteral("m_btnYes"));
    m_btnCancel = new QPushButton(LoadStringFromID(1496));
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    // The buttons go into the frame's own layout, so the frame becomes their parent; Yes comes
    // first in the row.
    for (QPushButton* b : {m_btnYes, m_btnCancel}) {
        b->setMinimumSize(100, 20);
        b->setFixedHeight(20);
        row->addWidget(b);
    }
    layout->addWidget(frame);
    connect(m_btnYes, &QPushButton::clicked, this, &widget_mainview_ptz_preset_informatiom::additems);
    connect(m_btnCancel, &QPushButton::clicked, this, &widget_mainview_ptz_preset_informatiom::cancel);
}

void widget_mainview_ptz_preset_informatiom::additems()
{
    emit doneRequest(ResultAccepted, nullptr);
}

void widget_mainview_ptz_preset_informatiom::cancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
