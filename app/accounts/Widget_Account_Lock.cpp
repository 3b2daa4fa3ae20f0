/*
 * Shows the lock screen and lets a stored user unlock it by password. Creating the widget already
 * logs the lock, and the unlock is logged only after a successful login, just before doneRequest
 * is emitted. The button and the Enter key both lead to login.
 */
#include "Widget_Account_Lock.h"
#include "LoginInputCheck.h"
#include "ui_Widget_Account_Lock.h"

#include <CXmlLanguage.h>
#include <TQLog.h>
#include <TQUserTable.h>

#include <QKeyEvent>

Widget_Account_Lock::Widget_Account_Lock(QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui_Widget_Account_Lock)
{
    ui->setupUi(this);
    Init();
    connect(ui->m_pBtnLogin, &QPushButton::clicked, this, &Widget_Account_Lock::login);
    setStyle();
    InitText();
}

Widget_Account_Lock::~Widget_Account_Lock()
{
    delete ui;
}

void Widget_Account_Lock::setDefaultFouce()
{
    ui->m_pEdtPassword->setFocus();
}

void Widget_Account_Lock::Init()
{
    // Written during construction, so one widget should be made for each actual lock.
    TQLog::Lock();
    TQUserTable table;
    for (const QString& name : table.getRecentUserNames())
        ui->m_pComboUserName->addItem(name);
    // Only a stored user can unlock.
    ui->m_pComboUserName->setEditable(false);
}

void Widget_Account_Lock::setStyle()
{
    ui->m_pBtnLogin->setObjectName("pushbutton");
    ui->m_pEdtPassword->setObjectName("lineedit");
    setAutoFillBackground(true);
}

void Widget_Account_Lock::InitText()
{
    ui->label->setText(LoadStringFromID(814));
    ui->label_2->setText(LoadStringFromID(817));
    ui->m_pBtnLogin->setText(LoadStringFromID(818));
}

// A failed login returns early: nothing is logged, and the lock stays up for another try.
void Widget_Account_Lock::login()
{
    if (!LoginInputCheck::logIn(ui->m_pComboUserName->currentText(), ui->m_pEdtPassword,
                                {LoadStringFromID(816), LoadStringFromID(815), LoadStringFromID(819)}))
        return;
    TQLog::Unlock();
    emit doneRequest(ResultAccepted, nullptr);
}

void Widget_Account_Lock::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        login();
    // Passed on to the parent widget whichever key it was.
    event->ignore();
}
