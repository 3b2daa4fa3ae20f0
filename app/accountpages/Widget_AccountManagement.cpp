/*
 * Shows the shared users model in a table and derives the state of three buttons from the
 * selection and the current user's rights. The constructor binds the table in Init() and connects
 * the signals in CreateConnection(). addAllowed() and deleteAllowed() hold the rules for adding
 * and deleting, and are asked both when the buttons are updated and again when a slot acts. The
 * slots open modal dialogs or pass the selected users to the model, and a change of the current
 * user resets the buttons through curuserChangeRes().
 */
#include "Widget_AccountManagement.h"
#include "ui_Widget_AccountManagement.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <QLineDelegate.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQUser.h>
#include <TQUsersModel.h>
#include <Widget_Account_Add.h>
#include <Widget_ConfirmBox.h>

#include <QHeaderView>
#include <QItemSelectionModel>

Widget_AccountManagement::Widget_AccountManagement(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_AccountManagement)
{
    setParent1(parent);
    ui->setupUi(this);
    // Init() has to precede CreateConnection(): setModel() gives the table a new selection model,
    // and m_selection must point at it before its signal is connected.
    Init();
    CreateConnection();
    AccountManagementRightCheck();
    SetStyle();
    InitText();
}

Widget_AccountManagement::~Widget_AccountManagement()
{
    delete ui;
}

bool Widget_AccountManagement::addAllowed() const
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    const TQUser* current = Model_ServiceLocator::getCurUser();
    if (!rights || !current || !rights->isPermissionAddUser())
        return false;
    // With two-level permission on, the right to add is not enough: the current user must be a
    // super user as well. Missing settings count as the option being off.
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    return !(settings && settings->twoLevelPermission.value() && current->Type != TQUser::SuperUser);
}

bool Widget_AccountManagement::deleteAllowed(const QList<TQUser*>& users) const
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    const TQUser* current = Model_ServiceLocator::getCurUser();
    if (users.isEmpty() || !rights || !current || !rights->isPermissionDeleteUser())
        return false;
    // One match refuses the whole deletion: if user 5 selects users 3, 5 and 7, none of them may
    // be deleted.
    for (const TQUser* u : users)
        if (u->ID == current->ID)
            return false;
    return true;
}

QList<TQUser*> Widget_AccountManagement::selectedUsers() const
{
    QList<TQUser*> users;
    TQUsersModel* model = Model_ServiceLocator::getUsers();
    if (!model || !m_selection)
        return users;
    // A row for which the model returns no user is left out, so the list can be shorter than the
    // selection.
    for (QModelIndex index : m_selection->selectedRows())
        if (TQUser* u = model->userFromIndex(index))
            users << u;
    return users;
}

void Widget_AccountManagement::Init()
{
    QTableView* table = ui->m_pTableUser;
    table->setModel(Model_ServiceLocator::getUsers());
    table->verticalHeader()->setDefaultSectionSize(28);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A view does not take ownership of its delegate; the parent given here is what deletes it.
    table->setItemDelegate(new QLineDelegate(table));
    table->setShowGrid(false);
    table->setColumnWidth(0, 40);
    m_selection = table->selectionModel();
    ui->m_pBtnAdd->setEnabled(addAllowed());
    ui->m_pBtnModify->setEnabled(false);
    ui->m_pBtnDelete->setEnabled(false);
}

void Widget_AccountManagement::CreateConnection()
{
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_AccountManagement::curuserChangeRes);
    connect(ui->m_pBtnAdd, &QPushButton::clicked, this, &Widget_AccountManagement::addAccountResponse);
    connect(ui->m_pBtnModify, &QPushButton::clicked, this, &Widget_AccountManagement::modifyAccountResponse);
    connect(ui->m_pBtnDelete, &QPushButton::clicked, this, &Widget_AccountManagement::deleteAccountResponse);
    if (m_selection)
        connect(m_selection, &QItemSelectionModel::selectionChanged, this,
                &Widget_AccountManagement::selectionChangedResponse);
    connect(ui->m_pTableUser, &QTableView::doubleClicked, this, &Widget_AccountManagement::modifyAccountResponse);
}

void Widget_AccountManagement::AccountManagementRightCheck()
{
    ui->m_pBtnAdd->setEnabled(addAllowed());
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    // Looks at the right alone, not at the selection. The constructor and curuserChangeRes()
    // therefore switch Delete off again afterwards.
    ui->m_pBtnDelete->setEnabled(rights && rights->isPermissionDeleteUser());
}

void Widget_AccountManagement::SetStyle()
{
    const QSize iconSize(18, 18);
    const std::pair<QPushButton*, const char*> buttons[] = {
        {ui->m_pBtnAdd, "add"}, {ui->m_pBtnModify, "modify"}, {ui->m_pBtnDelete, "delete"}};
    for (const auto& [button, icon] : buttons) {
        button->setObjectName(QStringLiteral("pushbutton"));
        button->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(icon))));
        button->setIconSize(iconSize);
    }
    // Nothing is selected yet, so Modify and Delete start switched off. This has to come after
    // AccountManagementRightCheck(), which may have enabled Delete.
    ui->m_pBtnModify->setEnabled(false);
    ui->m_pBtnDelete->setEnabled(false);
    setAutoFillBackground(true);
}

void Widget_AccountManagement::InitText()
{
    ui->m_pBtnAdd->setText(LoadStringFromID(771));
    ui->m_pBtnModify->setText(LoadStringFromID(767));
    ui->m_pBtnDelete->setText(LoadStringFromID(768));
}

void Widget_AccountManagement::selectionChangedResponse(const QItemSelection&, const QItemSelection&)
{
    const QList<TQUser*> users = selectedUsers();
    ui->m_pBtnDelete->setEnabled(deleteAllowed(users));
    // Exactly one row, since modifyAccountResponse() edits a single user.
    ui->m_pBtnModify->setEnabled(m_selection && m_selection->selectedRows().size() == 1);
    ui->m_pBtnAdd->setEnabled(addAllowed());
}

void Widget_AccountManagement::curuserChangeRes()
{
    // Keep this order: the check can enable Delete, and the lines after it hold both buttons off
    // until selectionChangedResponse() judges a selection under the new user.
    AccountManagementRightCheck();
    ui->m_pBtnModify->setEnabled(false);
    ui->m_pBtnDelete->setEnabled(false);
}

void Widget_AccountManagement::addAccountResponse()
{
    // The rule of the button also holds when the slot is reached otherwise.
    if (!addAllowed())
        return;
    // Without a user the dialog has nobody to edit; modifyAccountResponse() passes the selected
    // one instead.
    auto* content = new Widget_Account_Add(nullptr);
    Dialog_Base frame(content, LoadStringFromID(770), this);
    frame.raise();
    frame.activateWindow();
    content->setDefaultFouce();
    frame.exec();
}

void Widget_AccountManagement::modifyAccountResponse()
{
    const QList<TQUser*> users = selectedUsers();
    if (users.isEmpty())
        return;
    // A double click also leads here, whatever the Modify button shows. With several rows selected
    // the first user is edited.
    auto* content = new Widget_Account_Add(users.first());
    Dialog_Base frame(content, LoadStringFromID(766), this);
    frame.raise();
    frame.activateWindow();
    content->setDefaultFouce();
    frame.exec();
}

void Widget_AccountManagement::deleteAccountResponse()
{
    QList<TQUser*> users = selectedUsers();
    // Never the current user's own row, nor without the right, whatever
    // the button shows.
    if (!deleteAllowed(users))
        return;
    auto* box = new Widget_ConfirmBox(LoadStringFromID(769), nullptr, false);
    Dialog_Base frame(box, LoadStringFromID(1633), this);
    frame.activateWindow();
    // Any result other than ResultYes leaves the users as they are.
    if (frame.exec() != ResultYes)
        return;
    // The answer took a modal loop: take the selection again.
    users = selectedUsers();
    // The current user or the rights may have changed during that loop too, and the selection may
    // now be empty, so the rule is asked a second time.
    if (!deleteAllowed(users))
        return;
    if (TQUsersModel* model = Model_ServiceLocator::getUsers())
        model->deleteuser(users);
}
