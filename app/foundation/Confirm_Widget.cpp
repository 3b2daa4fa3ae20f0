/*
 * The constructor builds the box and wires both buttons to slots that emit doneRequest, which the
 * Dialog_Base frame turns into its result code. The answer lies in that code alone, so the result
 * object is null on either path. Return and Enter take the same way as OK through keyPressEvent.
 */
#include "Confirm_Widget.h"

#include "CXmlLanguage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Confirm_Widget::Confirm_Widget(const QString& text, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_pLabel(new QLabel(this))
    , m_pOK(new QPushButton(this))
    , m_pCancel(new QPushButton(this))
{
    if (objectName().isEmpty())
        setObjectName("Confirm_Widget");
    setFixedSize(400, 150);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    auto* textRow = new QHBoxLayout;
    textRow->setObjectName("horizontalLayout");
    textRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_pLabel->setObjectName("m_pLabel");
    m_pLabel->setMinimumHeight(23);
    textRow->addWidget(m_pLabel);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName("horizontalLayout_2");
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pOK->setFixedSize(80, 23);
    m_pCancel->setFixedSize(80, 23);
    buttonRow->addWidget(m_pOK);
    buttonRow->addWidget(m_pCancel);
    layout->addLayout(textRow);
    layout->addLayout(buttonRow);

    m_pLabel->setText(text);
    connect(m_pOK, &QPushButton::clicked, this, &Confirm_Widget::OkResponse);
    connect(m_pCancel, &QPushButton::clicked, this, &Confirm_Widget::cancelResponse);
    // Both buttons carry the same object name, so a lookup by name cannot tell them apart;
    // okButton and cancelButton can.
    m_pOK->setObjectName("pushbutton");
    m_pCancel->setObjectName("pushbutton");
    m_pOK->setText(LoadStringFromID(1495));
    m_pCancel->setText(LoadStringFromID(1496));
}

void Confirm_Widget::OkResponse()
{
    emit doneRequest(ResultAccepted, nullptr);
}

void Confirm_Widget::cancelResponse()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Confirm_Widget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit doneRequest(ResultAccepted, nullptr);
    // An ignored key goes on to the parent. Escape thus reaches the frame, whose reject() ends it
    // with the content's rejectResult() unless closing is locked.
    event->ignore();
}
