/*
 * Runs the user dialog from filling its boxes to storing the user. Whether a user was passed to
 * the constructor settles the mode: Init, save and the slots branch on m_pUser being null (add) or
 * set (modify). Rights are loaded, shown and edited by the rights editor, which hands its records
 * back when saving. save checks the typed input first, then lets saveModify or saveAdd write, and
 * emits doneRequest when they return true.
 */
#include "Widget_Account_Add.h"
#include "LoginInputCheck.h"
#include "UserRightsEditor.h"
#include "ui_Widget_Account_Add.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQDeviceRight.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>
#include <TqItemDelegate.h>
#include <TqRightListWidget.h>
#include <Widget_Playback_GroupTree.h>

Widget_Account_Add::Widget_Account_Add(TQUser* user, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_pUi(new Ui_Widget_Account_Add)
    , m_pUser(user ? std::make_unique<TQUser>(*user) : nullptr)
{
    // The order matters: the editor needs the views that setupUi and initTreeWidgetListwidget
    // create, Init needs the editor, and the signals are connected after Init so that filling the
    // boxes calls none of the slots.
    m_pUi->setupUi(this);
    initTreeWidgetListwidget();
    Init();
    CreateConnection();
    SetStyle();
    m_pUi->m_pTreeGroup->show();
    m_pDeviceList->hide();
    m_pBlankList->hide();
    InitText();
}

Widget_Account_Add::~Widget_Account_Add()
{
    // This frees only the form object. The widgets it points to are children of the dialog and go
    // in the base class destructor, after the members and so after m_rights.
    delete m_pUi;
}

void Widget_Account_Add::initTreeWidgetListwidget()
{
    m_pDeviceList = new QListWidget(this);
    m_pBlankList = new QListWidget(this);
    // Both lists must exist by now, since the editor is given their pointers here.
    m_rights = std::make_unique<UserRightsEditor>(m_pUi->m_pTreeGroup, m_pUi->m_pListPrivilege, m_pDeviceList,
                                                  m_pBlankList);
    m_pUi->horizontalLayout_needChange->addWidget(m_pDeviceList);
    m_pUi->horizontalLayout_needChange->addWidget(m_pBlankList);
    m_pDeviceList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pBlankList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pUi->m_pCbUserType->setItemDelegate(new TqItemDelegate(m_pUi->m_pCbUserType));
}

bool Widget_Account_Add::passwordOnly() const
{
    return m_rights->passwordOnly();
}

const QList<QTreeWidgetItem*>& Widget_Account_Add::channelItems() const
{
    return m_rights->channelItems();
}

const QList<QListWidgetItem*>& Widget_Account_Add::deviceItems() const
{
    return m_rights->deviceItems();
}

UserRightsEditor::ChannelItemData* Widget_Account_Add::channelData(const QTreeWidgetItem* item)
{
    return UserRightsEditor::channelData(item);
}

QListWidgetItem* Widget_Account_Add::rowOfText(int textNumber) const
{
    return m_rights->rowOfText(textNumber);
}

void Widget_Account_Add::Init()
{
    m_rights->setPasswordOnly(false);
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    m_twoLevel = settings && settings->twoLevelPermission.value();
    TQUser* current = Model_ServiceLocator::getCurUser();
    // Without a logged-in user the least type is assumed, for which no type is offered to a new
    // user.
    const int currentType = current ? int(current->Type) : int(TQUser::Operator);
    TqComboBox* types = m_pUi->m_pCbUserType;

    if (m_pUser) {
        const int t = m_pUser->Type;
        // With two levels, whoever is not a super user may change only the password here. The flag
        // is set before initModify runs, and Save stays disabled until myselfPassChange sees typed
        // text.
        if (m_twoLevel && t != TQUser::SuperUser) {
            types->addItem(LoadStringFromID(778));
            if (currentType != TQUser::SuperUser)
                m_rights->setPasswordOnly(true);
        } else if (m_twoLevel) {
            types->addItem(LoadStringFromID(804));
        } else {
            types->addItem(LoadStringFromID(t == TQUser::Administrator ? 803 : t == TQUser::SuperUser ? 780 : 790));
        }
        m_rights->initModify(m_pUser.get());
        if (m_rights->passwordOnly())
            m_pUi->m_pBtnSave->setEnabled(false);
        types->setEnabled(false);
        m_pUi->m_pEdtUserName->setText(m_pUser->Name);
        m_pUi->m_pEdtUserName->setEnabled(false);
        // The stored form is a salted hash: the boxes start empty, and left
        // empty they keep the password.
        m_pUi->m_pEdtPassword->clear();
        m_pUi->m_pEdtConfirm->clear();
    } else {
        // saveAdd reads the chosen type back by its index, so the order of these entries must
        // match it. Without two levels a super user gets 803 at index 0, stored as Administrator,
        // and 790 at index 1, stored as Operator; an administrator gets 790 at index 0, stored as
        // Operator.
        m_rights->initAdd(current);
        if (m_twoLevel) {
            if (currentType == TQUser::SuperUser)
                types->addItem(LoadStringFromID(778));
        } else if (currentType == TQUser::SuperUser) {
            types->addItem(LoadStringFromID(803));
            types->addItem(LoadStringFromID(790));
        } else if (currentType == TQUser::Administrator) {
            types->addItem(LoadStringFromID(790));
        }
        // An empty list selects -1, for which saveAdd finds no type and returns false.
        types->setCurrentIndex(types->count() > 0 ? 0 : -1);
    }

    m_rights->initRows(m_twoLevel);
    if (m_pUser && m_rights->passwordOnly())
        m_pUi->m_pListPrivilege->setItemEnabled(false);
}

void Widget_Account_Add::CreateConnection()
{
    connect(m_pUi->m_pBtnSave, &QPushButton::clicked, this, &Widget_Account_Add::save);
    m_rights->connectViews();
    connect(m_pUi->m_pDefault, &QPushButton::clicked, m_rights.get(), &UserRightsEditor::defaultUserRight);
    connect(m_pUi->m_pEdtPassword, &QLineEdit::textChanged, this, &Widget_Account_Add::myselfPassChange);
}

// Replaces the names given by the form, so that style rules can match by object name. As the three
// edits then share one name, a lookup by name can't tell them apart.
void Widget_Account_Add::SetStyle()
{
    m_pUi->m_pBtnSave->setObjectName(QStringLiteral("pushbutton"));
    m_pUi->m_pDefault->setObjectName(QStringLiteral("pushbutton"));
    m_pUi->m_pEdtUserName->setObjectName(QStringLiteral("lineedit"));
    m_pUi->m_pEdtPassword->setObjectName(QStringLiteral("lineedit"));
    m_pUi->m_pEdtConfirm->setObjectName(QStringLiteral("lineedit"));
}

void Widget_Account_Add::InitText()
{
    m_pUi->label->setText(LoadStringFromID(777));
    m_pUi->label_2->setText(LoadStringFromID(774));
    m_pUi->label_4->setText(LoadStringFromID(776));
    m_pUi->label_3->setText(LoadStringFromID(789));
    m_pUi->label_5->setText(LoadStringFromID(5305));
    m_pUi->label_6->setText(LoadStringFromID(775));
    m_pUi->m_pBtnSave->setText(LoadStringFromID(781));
    m_pUi->m_pDefault->setText(LoadStringFromID(800));
}

// When modifying, the type and name boxes are disabled, so the password box is the first that can
// take the focus.
void Widget_Account_Add::setDefaultFouce()
{
    if (m_pUser)
        m_pUi->m_pEdtPassword->setFocus(Qt::OtherFocusReason);
    else
        m_pUi->m_pCbUserType->setFocus(Qt::OtherFocusReason);
}

void Widget_Account_Add::refuse(QWidget* focus, QWidget* at, int text)
{
    LoginInputCheck::refuse(focus, at, LoadStringFromID(text));
}

// Stops at the first check that fails and leaves the dialog open. Nothing is written before all
// the checks on the boxes have passed.
void Widget_Account_Add::save()
{
    const QString name = m_pUi->m_pEdtUserName->text();
    const QString password = m_pUi->m_pEdtPassword->text();
    QLineEdit* nameBox = m_pUi->m_pEdtUserName;
    QLineEdit* passwordBox = m_pUi->m_pEdtPassword;
    if (name.isEmpty()) {
        refuse(nameBox, nameBox, 773);
        return;
    }
    // When modifying all rights, empty boxes keep the stored password.
    const bool passwordNeeded = !m_pUser || passwordOnly();
    if (password.isEmpty() && passwordNeeded) {
        refuse(passwordBox, passwordBox, 788);
        return;
    }
    // An empty password that got this far means "keep the stored one", so the length counts only
    // for typed text.
    if (!password.isEmpty() && password.size() < LoginInputCheck::kMinPasswordLength) {
        refuse(passwordBox, passwordBox, 787);
        return;
    }
    // This also catches text in the confirm box beside an empty password box, which would
    // otherwise be dropped without a word.
    if (password != m_pUi->m_pEdtConfirm->text()) {
        refuse(passwordBox, m_pUi->m_pEdtConfirm, 794);
        return;
    }
    if (!(m_pUser ? saveModify(password) : saveAdd(name, password)))
        return;
    emit doneRequest(ResultYes, nullptr);
}

// Writes the edited copy back and returns true when the dialog may end. In password-only mode the
// user record is written and the rights are left alone.
bool Widget_Account_Add::saveModify(const QString& password)
{
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    // This stays false without a users model too, so the return below also guards each later use
    // of users.
    bool inModel = false;
    if (users) {
        for (const TQUser* u : users->tolist())
            inModel = inModel || u->ID == m_pUser->ID;
    }
    // The user left the list while the dialog was open (deleted, or another
    // user logged in): nothing of it is written.
    if (!inModel)
        return true;
    if (!password.isEmpty())
        m_pUser->setPlainPassword(password);
    if (passwordOnly()) {
        if (users->checkuser(m_pUser.get()) == 1) {
            refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
            return false;
        }
        users->modifyUser(*m_pUser);
        return true;
    }
    // The boxes of the row still selected must reach the records before collectRights and
    // baseRights are read, or the last edits would be lost.
    m_rights->storeCurrentRow();
    QList<TQChannelRight*> channels;
    QList<TQDeviceRight*> devices;
    m_rights->collectRights(m_pUser->ID, channels, devices);
    users->modifyUser(*m_pUser);
    // With two levels these two rights are cleared whatever their rows show, so they are stored as
    // not granted.
    TQUserBaseRight* base = m_rights->baseRights().cur;
    if (m_twoLevel)
        base->DeviceOP = base->GroupOP = false;
    TQUserBaseRightTable table;
    table.setUserBaseRight(m_pUser.get(), base);
    m_pUser->setChannelRights(channels);
    m_pUser->setDeviceRights(devices);
    return true;
}

// Creates the user below the current one. It returns false to keep the dialog open, and once
// adduser has succeeded there is no further way to fail.
bool Widget_Account_Add::saveAdd(const QString& name, const QString& password)
{
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    TQUser* current = Model_ServiceLocator::getCurUser();
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    // The right to add users is checked again at the moment of saving, and with two levels the
    // current user must be a super user as well.
    if (!users || !current || !rights || !rights->isPermissionAddUser()
        || (m_twoLevel && current->Type != TQUser::SuperUser))
        return false;
    // The model holds only the current user's subtree; a name is unique in
    // the whole table.
    if (users->checkuser(name) == 1 || std::unique_ptr<TQUser>(TQUserTable().getUser(name))) {
        refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
        return false;
    }
    // Turns the entry index back into a type, mirroring the lists Init builds. With two levels
    // only entry 0 is valid; -1, from an empty list, ends in the last branch.
    const int entry = m_pUi->m_pCbUserType->currentIndex();
    int type;
    if (m_twoLevel && entry == 0)
        type = TQUser::Operator;
    else if (!m_twoLevel && entry == 0)
        type = current->Type == TQUser::SuperUser ? TQUser::Administrator : TQUser::Operator;
    else if (!m_twoLevel && entry == 1)
        type = TQUser::Operator;
    else
        return false;
    m_rights->storeCurrentRow();

    // The user is added before its rights are written, because they are filed under user->ID,
    // which nothing here sets. After a refusal the pointer must not be used again.
    auto* user = new TQUser;
    user->Name = name;
    user->setPlainPassword(password);
    user->Type = quint8(type);
    user->ParentUserID = current->ID;
    // A refused record is already released by the model.
    if (users->adduser(user) != 0) {
        refuse(m_pUi->m_pEdtUserName, m_pUi->m_pEdtUserName, 772);
        return false;
    }
    TQUserBaseRight* base = m_rights->baseRights().cur;
    if (m_twoLevel)
        base->DeviceOP = base->GroupOP = false;
    TQUserBaseRightTable table;
    table.setUserBaseRight(user, base);
    QList<TQChannelRight*> channels;
    QList<TQDeviceRight*> devices;
    m_rights->collectRights(user->ID, channels, devices);
    user->setChannelRights(channels);
    user->setDeviceRights(devices);
    return true;
}

// It only enables. Clearing the box again leaves Save enabled, and save then refuses the empty
// password with text 788.
void Widget_Account_Add::myselfPassChange(const QString& pass)
{
    // Enabled by any typed text: the stored form is a hash, and comparing
    // would derive a key at every keystroke.
    if (m_pUser && passwordOnly() && !pass.isEmpty())
        m_pUi->m_pBtnSave->setEnabled(true);
}
