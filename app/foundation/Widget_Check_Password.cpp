/*
 * Compares the typed text with the password given at construction and reports the outcome through
 * doneRequest. The OK button and the Return key both end in loginResponse(), which emits only on a
 * match; a mismatch resets the field for another try. The constructor builds the controls first,
 * since the styling and texts that follow work on them.
 */
#include "Widget_Check_Password.h"

#include "CXmlLanguage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Widget_Check_Password::Widget_Check_Password(const QString& expected, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_expected(expected)
    , m_label(new QLabel(this))
    , m_pEdtPassword(new QLineEdit(this))
    , m_pBtnLogin(new QPushButton(this))
    , m_pBtnCancel(new QPushButton(this))
{
    CreateWidget();
    connect(m_pBtnLogin, &QPushButton::clicked, this, &Widget_Check_Password::loginResponse);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &Widget_Check_Password::cancelResponse);
    SetStyle();
    InitText();
}

Widget_Check_Password::~Widget_Check_Password() = default;

void Widget_Check_Password::CreateWidget()
{
    if (objectName().isEmpty())
        setObjectName("Widget_Check_Password");
    resize(391, 186);
    setMinimumSize(391, 186);
    m_label->setObjectName("label");
    m_label->setGeometry(40, 20, 291, 20);
    m_label->setAlignment(Qt::AlignCenter);
    m_pEdtPassword->setObjectName("m_pEdtPassword");
    m_pEdtPassword->setGeometry(110, 70, 159, 20);
    // Input stops at 35 characters, so a longer expected password could never be matched here.
    m_pEdtPassword->setMaxLength(MaxPasswordLength);
    m_pEdtPassword->setEchoMode(QLineEdit::Password);
    m_pBtnLogin->setObjectName("m_pBtnLogin");
    m_pBtnLogin->setGeometry(80, 120, 75, 23);
    m_pBtnCancel->setObjectName("m_pBtnCancel");
    m_pBtnCancel->setGeometry(210, 120, 75, 23);
    // Return is handled by the box itself; a default button of the frame
    // would check the password a second time.
    for (QPushButton* b : {m_pBtnLogin, m_pBtnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void Widget_Check_Password::SetStyle()
{
    // These names replace the ones from CreateWidget(), so SetStyle() has to run after it. Both
    // buttons now share one name, and a lookup by "m_pBtnLogin" finds nothing.
    m_pBtnLogin->setObjectName("pushbutton");
    m_pBtnCancel->setObjectName("pushbutton");
    m_pEdtPassword->setObjectName("lineedit");
    setAutoFillBackground(true);
    m_pEdtPassword->setStyleSheet("margin-left:2px;");
}

void Widget_Check_Password::InitText()
{
    m_label->setText(LoadStringFromID(308));
    m_pBtnLogin->setText(LoadStringFromID(1495));
    m_pBtnCancel->setText(LoadStringFromID(1496));
}

void Widget_Check_Password::setDefaultFouce()
{
    m_pEdtPassword->setFocus(Qt::OtherFocusReason);
}

void Widget_Check_Password::loginResponse()
{
    // QString's == is exact: case and surrounding spaces count.
    if (m_pEdtPassword->text() == m_expected) {
        emit doneRequest(ResultAccepted, nullptr);
        return;
    }
    m_pEdtPassword->clear();
    m_pEdtPassword->setFocus(Qt::OtherFocusReason);
    m_label->setText(LoadStringFromID(309));
}

void Widget_Check_Password::cancelResponse()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Widget_Check_Password::keyPressEvent(QKeyEvent* event)
{
    // QLineEdit ignores Return after its own handling, so the key press reaches this box while the
    // field has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        loginResponse();
    // Ignored keys travel on to the parent widget.
    event->ignore();
}
