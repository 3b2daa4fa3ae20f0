/*
 * Registers a super user from a name and a password typed twice, then logs it in. The user record
 * is made with the dialog and given up once: m_user turns null when registration goes ahead, which
 * also marks the dialog as finished. The buttons and the Enter key lead to registerResponse or
 * cancelResponse, and both report their end through doneRequest.
 */
#include "Widget_Account_AddSupper.h"
#include "LoginInputCheck.h"
#include "ui_Widget_Account_AddSupper.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAutoLoginToken.h>
#include <TQLog.h>
#include <TQUser.h>
#include <TQUsersModel.h>

#include <QKeyEvent>

Widget_Account_AddSupper::Widget_Account_AddSupper(QWidget* parent)
    : Widget_DialogBase(parent)
    , m_user(new TQUser)
    , ui(new Ui_Widget_Account_AddSupper)
{
    ui->setupUi(this);
    SetStyle();
    connect(ui->m_pBtnRegister, &QPushButton::clicked, this, &Widget_Account_AddSupper::registerResponse);
    connect(ui->m_pBtnCancel, &QPushButton::clicked, this, &Widget_Account_AddSupper::cancelResponse);
    InitText();
}

Widget_Account_AddSupper::~Widget_Account_AddSupper()
{
    // Frees the record of a cancelled dialog. After a registration the pointer is null and this
    // does nothing.
    delete m_user;
    delete ui;
}

void Widget_Account_AddSupper::setDefaultFocus()
{
    ui->m_pEdtUserName->setFocus();
}

void Widget_Account_AddSupper::SetStyle()
{
    ui->m_pBtnCancel->setObjectName("pushbutton");
    ui->m_pBtnRegister->setObjectName("pushbutton");
    ui->m_pEdtConfirm->setObjectName("lineedit");
    ui->m_pEdtPassword->setObjectName("lineedit");
    ui->m_pEdtUserName->setObjectName("lineedit");
    setAutoFillBackground(true);
}

// The heading is rich text, so its string is escaped before it is inserted: a "<" or "&" in a
// translation would otherwise be read as markup.
void Widget_Account_AddSupper::InitText()
{
    // A light green: the dialog's ground is dark.
    ui->label->setText(QStringLiteral("<html><head/><body><p><span style=\" font-size:10pt; "
                                      "color:#8fd18a;\">%1</span></p></body></html>")
                           .arg(LoadStringFromID(805).toHtmlEscaped()));
    ui->label_2->setText(LoadStringFromID(806));
    ui->label_3->setText(LoadStringFromID(808));
    ui->label_4->setText(LoadStringFromID(5303));
    ui->m_pCkbAutoLogin->setText(LoadStringFromID(812));
    ui->m_pBtnRegister->setText(LoadStringFromID(807));
    ui->m_pBtnCancel->setText(LoadStringFromID(1496));
}

// Checks the boxes from top to bottom and stops at the first refusal, with m_user untouched, so
// the user can correct the input and try again.
void Widget_Account_AddSupper::registerResponse()
{
    if (!m_user)
        return; // already registered; the frame is ending
    const QString name = ui->m_pEdtUserName->text();
    const QString password = ui->m_pEdtPassword->text();
    if (name.isEmpty()) {
        LoginInputCheck::refuse(ui->m_pEdtUserName, LoadStringFromID(805));
        return;
    }
    if (password.isEmpty()) {
        LoginInputCheck::refuse(ui->m_pEdtPassword, LoadStringFromID(811));
        return;
    }
    if (password.size() < LoginInputCheck::kMinPasswordLength) {
        LoginInputCheck::refuse(ui->m_pEdtPassword, LoadStringFromID(809));
        return;
    }
    if (ui->m_pEdtConfirm->text() != password) {
        LoginInputCheck::refuse(ui->m_pEdtConfirm, LoadStringFromID(810));
        return;
    }
    // The member is cleared before the record is handed on, so that neither a second call nor the
    // destructor can reach a record the model owns.
    TQUser* user = m_user;
    m_user = nullptr;
    user->Name = name;
    user->setPlainPassword(password);
    user->Type = TQUser::SuperUser;
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    // The model owns the record from here on, and has already released it
    // when it refused it (a name stored by another user).
    const bool stored = users && users->adduser(user) == 0;
    // Without a model nobody has taken the record, so it is freed here.
    if (!users)
        delete user;
    // The login is tried even if the record was refused: an existing user of that name gets in if
    // the password fits. In that case user points to a released record, so the current user is
    // handed over instead.
    if (users && users->login(name, password)) {
        TQAutoLoginToken::choose(ui->m_pCkbAutoLogin->isChecked(), name);
        TQLog::UserLogin();
        QObject* handed = stored ? static_cast<QObject*>(user) : Model_ServiceLocator::getCurUser();
        emit doneRequest(ResultAccepted, handed);
        return;
    }
    // The record may be stored by now, but no login followed, so no user is handed over.
    emit doneRequest(ResultAccepted, nullptr);
}

void Widget_Account_AddSupper::cancelResponse()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Widget_Account_AddSupper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        registerResponse();
    // The event is ignored for every key, Enter included, so it goes on to the parent widget.
    event->ignore();
}
