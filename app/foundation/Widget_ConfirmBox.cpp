/*
 * Builds a fixed-size question box and turns each answer into a doneRequest code, with no result
 * object attached. The constructor makes all controls in every case and only hides what a variant
 * does not need, so accessors such as checkBox() give a valid widget for plain questions and
 * notices too.
 */
#include "Widget_ConfirmBox.h"

#include "CXmlLanguage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Widget_ConfirmBox::Widget_ConfirmBox(const QString& message, QWidget* parent, bool withCheckBox,
                                     const QString& checkBoxText)
    : Widget_DialogBase(parent)
    , m_layout(new QVBoxLayout(this))
    , m_pMsg(new QLabel(this))
    , m_checkBox(new QCheckBox(this))
    , m_buttonRow(new QHBoxLayout)
    , m_pBtnYes(new QPushButton(this))
    , m_pBtnCancel(new QPushButton(this))
{
    if (objectName().isEmpty())
        setObjectName("Widget_ConfirmBox");
    setFixedSize(330, 120);

    m_pMsg->setObjectName("m_pMsg");
    QFont font("Arial Unicode MS");
    font.setPointSize(11);
    m_pMsg->setFont(font);
    m_pMsg->setAlignment(Qt::AlignCenter);
    m_pMsg->setWordWrap(true);
    m_checkBox->setObjectName("checkBox");
    m_pBtnYes->setObjectName("pushbutton");
    m_pBtnCancel->setObjectName("pushbutton");

    m_layout->setContentsMargins(20, 20, 20, 15);
    m_layout->addWidget(m_pMsg);
    m_layout->addWidget(m_checkBox);
    m_buttonRow->setSpacing(20);
    // The expanding spacer takes the row's spare width and pushes the buttons to the right.
    m_buttonRow->addSpacerItem(new QSpacerItem(60, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonRow->addWidget(m_pBtnYes);
    m_buttonRow->addWidget(m_pBtnCancel);
    m_layout->addLayout(m_buttonRow);
    // Row 0 is the message: it gets the spare height, so the check box and buttons keep to the
    // bottom.
    m_layout->setStretch(0, 1);

    m_pMsg->setText(message);
    connect(m_pBtnYes, &QPushButton::clicked, this, &Widget_ConfirmBox::yesRequest);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &Widget_ConfirmBox::cancelRequest);
    m_checkBox->setText(checkBoxText);
    // A hidden widget takes no room in the layout, and isChecked() stays false unless code checks
    // the box.
    m_checkBox->setVisible(withCheckBox);
    m_pBtnYes->setText(LoadStringFromID(1498));
    m_pBtnCancel->setText(LoadStringFromID(1496));
}

Widget_ConfirmBox* Widget_ConfirmBox::notice(const QString& message, QWidget* parent)
{
    // Built with the default arguments, so the check box is hidden. The remaining button is still
    // m_pBtnYes and ends the box with ResultYes; without a parent the caller has to delete the
    // box.
    auto* box = new Widget_ConfirmBox(message, parent);
    box->m_pBtnYes->setText(LoadStringFromID(1495));
    box->m_pBtnCancel->hide();
    return box;
}

bool Widget_ConfirmBox::isChecked() const
{
    return m_checkBox->isChecked();
}

void Widget_ConfirmBox::yesRequest()
{
    emit doneRequest(ResultYes, nullptr);
}

void Widget_ConfirmBox::cancelRequest()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Widget_ConfirmBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit doneRequest(ResultYes, nullptr);
    event->ignore();
}
