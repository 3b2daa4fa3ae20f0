/*
 * Fills the login form and turns its buttons and the Enter key into a single doneRequest for
 * whoever hosts the dialog. Construction builds the form before anything touches its widgets, then
 * fills the name list, connects the buttons and sets style and texts. An attempt goes through
 * LoginInputCheck::logIn; only its success reaches the auto-login choice, the log row and
 * ResultAccepted. Cancel emits ResultCancel and does nothing else.
 */
#include "Widget_Account_Login.h"
#include "BuiltInSuperUser.h"
#include "LoginInputCheck.h"
#include "ui_Widget_Account_Login.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <TQLog.h>
#include <TQUser.h>
#include <TQUserTable.h>

#include <QKeyEvent>

Widget_Account_Login::Widget_Account_Login(QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui_Widget_Account_Login)
{
    ui->setupUi(this);
    Init();
    connect(ui->m_pBtnLogin, &QPushButton::clicked, this, &Widget_Account_Login::loginResponse);
    connect(ui->m_pBtnCancel, &QPushButton::clicked, this, &Widget_Account_Login::cancelResponse);
    SetStyle();
    InitText();
}

Widget_Account_Login::~Widget_Account_Login()
{
    delete ui;
}

void Widget_Account_Login::setDefaultFouce()
{
    ui->m_CbUserName->setFocus();
}

void Widget_Account_Login::Init()
{
    // During switch user the current user is left out; it can still be typed.
    const TQUser* current = Model_ServiceLocator::getCurUser();
    TQUserTable table;
    for (const QString& name : table.getRecentUserNames()) {
        // Without a current user nothing is skipped and every recent name is listed.
        if (current && name == current->Name)
            continue;
        ui->m_CbUserName->addItem(name);
    }
}

void Widget_Account_Login::SetStyle()
{
    ui->m_pBtnLogin->setObjectName("pushbutton");
    ui->m_pBtnCancel->setObjectName("pushbutton");
    ui->m_pEdtPassword->setObjectName("lineedit");
    setAutoFillBackground(true);
    ui->m_CbUserName->setStyleSheet("margin-left:2px;");
}

void Widget_Account_Login::InitText()
{
    ui->label->setText(LoadStringFromID(820));
    ui->label_2->setText(LoadStringFromID(821));
    ui->m_pCbAuto->setText(LoadStringFromID(826));
    ui->m_pBtnLogin->setText(LoadStringFromID(824));
    ui->m_pBtnCancel->setText(LoadStringFromID(1496));
    const TQAppSettings& settings = *Model_ServiceLocator::getSettings();
    if (BuiltInSuperUser::prefillsLogin(settings))
        ui->m_pEdtPassword->setText(BuiltInSuperUser::password(settings));
}

void Widget_Account_Login::loginResponse()
{
    const QString name = ui->m_CbUserName->currentText();
    // A false result leaves the dialog open with no request emitted, so the user can try again.
    if (!LoginInputCheck::logIn(name, ui->m_pEdtPassword,
                                {LoadStringFromID(823), LoadStringFromID(822), LoadStringFromID(825)}))
        return;
    // Comes after the check, so a failed attempt leaves the choice alone. An unticked box is
    // passed on too, as false.
    TQAutoLoginToken::choose(ui->m_pCbAuto->isChecked(), name);
    TQLog::UserLogin();
    emit doneRequest(ResultAccepted, nullptr);
}

void Widget_Account_Login::cancelResponse()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Widget_Account_Login::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter; both submit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        loginResponse();
    // Left unaccepted: the frame sees every key as well.
    event->ignore();
}
