/*
 * Replaces the password in the first user record a device reports, working on a private copy of
 * the device object. OnModifyPwd() drives the sequence: CheckInput() stores the accepted text in
 * the copy, queryUsers() fills m_users through the two callbacks, and SetUserInfo() edits record 0
 * and sends the whole list back. Both exchanges run as work given to DeviceWork::run and open a
 * call on the original device's gate. SetUserInfo() depends on the list from a preceding query.
 * The outcome leaves through doneRequest, where a null object after ResultAccepted means that the
 * exchange failed.
 */
#include "Widget_ChangePwd.h"

#include "DeviceWork.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDeviceCallGate.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Gathers what the two callbacks deliver during one query. It lives on the stack of queryUsers(),
// which moves the contents to the members once the work has returned.
struct QueryResult
{
    QByteArray header;
    QList<QByteArray> users;
};

// Called by the adapter inside the query, on the thread that queries.
void ParamCallback(void* block, void* user)
{
    if (!user || !block)
        return;
    // The explicit length matters: the block is binary, and a copy that stopped at the first zero
    // byte would lose the rest. The bytes are copied, so the adapter's buffer is not needed after
    // the callback.
    static_cast<QueryResult*>(user)->header =
        QByteArray(static_cast<const char*>(block), Widget_ChangePwd::HeaderSize);
}

void ListParamCallback(void* item, void* user)
{
    if (!user || !item)
        return;
    // Appending keeps the order in which the items arrive, and SetUserInfo() relies on it, because
    // it changes the record at index 0.
    static_cast<QueryResult*>(user)->users.append(
        QByteArray(static_cast<const char*>(item), Widget_ChangePwd::UserRecordSize));
}

} // namespace

Widget_ChangePwd::Widget_ChangePwd(QObject* device, QWidget* parent)
    : Widget_DialogBase(parent), m_device(new TQDevice)
{
    // With a null object or one of another type the cast gives null: the copy stays a default
    // device, and neither gate nor adapter is set.
    if (auto* original = qobject_cast<TQDevice*>(device)) {
        *m_device = *original;
        m_gate = original->callGate();
        m_adapter = original->adapter();
    }
    // The copy's exchanges go through the original's gate, never through a
    // handle of its own.
    m_device->ClearConnectAndFlag();
    CreateWidget();
    connect(m_Btn_OK, &QPushButton::clicked, this, &Widget_ChangePwd::OnModifyPwd);
    connect(m_Btn_Cancel, &QPushButton::clicked, this, &Widget_ChangePwd::OnCancel);
    SetStyle();
    InitText();
}

Widget_ChangePwd::~Widget_ChangePwd()
{
    // After a successful change m_device is null, since the copy went out with doneRequest, and
    // deleting null does nothing. After a cancel or a failure the copy is freed here.
    delete m_device;
}

void Widget_ChangePwd::CreateWidget()
{
    resize(327, 180);
    setMinimumSize(327, 180);
    auto* column = new QVBoxLayout(this);
    m_Lable_Info = new QLabel(this);
    m_Lable_Info->setObjectName(QStringLiteral("m_Lable_Info"));
    m_Lable_Info->setStyleSheet(QStringLiteral("color:red;"));
    m_Lable_Info->setAlignment(Qt::AlignCenter);
    m_Lable_Info->setWordWrap(true);
    column->addWidget(m_Lable_Info);

    auto* grid = new QGridLayout;
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_label3 = new QLabel(this);
    m_label3->setObjectName(QStringLiteral("label_3"));
    m_Edit_NewPwd = new QLineEdit(this);
    m_Edit_ConfirmPwd = new QLineEdit(this);
    grid->addWidget(m_label2, 0, 0);
    grid->addWidget(m_Edit_NewPwd, 0, 1);
    grid->addWidget(m_label3, 1, 0);
    grid->addWidget(m_Edit_ConfirmPwd, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    column->addLayout(grid);

    // Printable ASCII only: the device's field holds six bytes and a zero,
    // and six characters of another script would run past it in UTF-8.
    static const QRegularExpression printable(QStringLiteral("[\\x20-\\x7E]{0,6}"));
    // The length limit counts characters and the validator admits one-byte ones, so six characters
    // become at most six bytes in SetUserInfo(). The pattern also accepts an empty field, which is
    // why CheckInput() tests for that itself.
    for (QLineEdit* edit : {m_Edit_NewPwd, m_Edit_ConfirmPwd}) {
        edit->setMaxLength(MaxPasswordLength);
        edit->setEchoMode(QLineEdit::Password);
        edit->setValidator(new QRegularExpressionValidator(printable, edit));
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->setContentsMargins(0, 10, 0, 0);
    m_Btn_OK = new QPushButton(this);
    m_Btn_Cancel = new QPushButton(this);
    buttons->addWidget(m_Btn_OK);
    buttons->addWidget(m_Btn_Cancel);
    column->addLayout(buttons);
}

void Widget_ChangePwd::SetStyle()
{
    // Both fields share one object name, as do both buttons, so a style rule can address them by
    // kind. A lookup by name cannot tell the two apart.
    m_Edit_NewPwd->setObjectName(QStringLiteral("lineedit"));
    m_Edit_ConfirmPwd->setObjectName(QStringLiteral("lineedit"));
    m_Btn_OK->setObjectName(QStringLiteral("pushbutton"));
    m_Btn_Cancel->setObjectName(QStringLiteral("pushbutton"));
}

void Widget_ChangePwd::InitText()
{
    m_Lable_Info->setText(LoadStringFromID(868));
    m_label2->setText(LoadStringFromID(867));
    m_label3->setText(LoadStringFromID(869));
    m_Btn_OK->setText(LoadStringFromID(1495));
    m_Btn_Cancel->setText(LoadStringFromID(1496));
}

void Widget_ChangePwd::setDefaultFouce()
{
    m_Edit_NewPwd->setFocus();
}

// Puts the focus on the field at fault and shows the string with the id text as a tooltip at the
// field's top left corner. The dialog stays open for another try.
void Widget_ChangePwd::refuse(QLineEdit* field, int text)
{
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), LoadStringFromID(text), field);
}

// Tests in order for an empty field, the configured default password and a differing confirmation,
// and reports the first failure alone. On success it also writes the password into the copy,
// before the device has been asked; the original object is untouched.
bool Widget_ChangePwd::CheckInput()
{
    const QString password = m_Edit_NewPwd->text();
    if (password.isEmpty()) {
        refuse(m_Edit_NewPwd, 865);
        return false;
    }
    if (password == Model_ServiceLocator::getSettings()->deviceDefaultPassword.value()) {
        refuse(m_Edit_NewPwd, 866);
        return false;
    }
    if (password != m_Edit_ConfirmPwd->text()) {
        refuse(m_Edit_ConfirmPwd, 864);
        return false;
    }
    m_device->Password = password;
    return true;
}

void Widget_ChangePwd::writePassword(QByteArray& record, const QByteArray& password, const QByteArray& confirmation)
{
    // A short record is padded with zeros so that the fixed offsets below, up to byte 34, lie
    // inside the buffer. A longer record keeps its length.
    if (record.size() < UserRecordSize)
        record.resize(UserRecordSize, '\0');
    char* p = record.data();
    // Seven bytes are cleared but at most six copied, so byte 14 stays zero as the terminator. For
    // "abc", bytes 8 to 10 hold the text and 11 to 14 are zero, with nothing left of a longer old
    // password.
    memset(p + 8, 0, 7);
    memcpy(p + 8, password.constData(), size_t(qMin<qsizetype>(password.size(), MaxPasswordLength)));
    memset(p + 16, 0, 7);
    memcpy(p + 16, confirmation.constData(), size_t(qMin<qsizetype>(confirmation.size(), MaxPasswordLength)));
    p[34] = 1;
}

// The work gets its own copies of the gate pointer and the adapter pointer, and the shared pointer
// keeps the gate alive while it runs. The members m_header and m_users are overwritten even when
// the query fails, so they may be used only after a true result.
bool Widget_ChangePwd::queryUsers()
{
    std::shared_ptr<TQDeviceCallGate> gate = m_gate;
    TQDeviceAdapter* adapter = m_adapter;
    QueryResult result;
    const bool ok = DeviceWork::run<bool>(this, [gate, adapter, &result] {
        TQDeviceCallGate::Call call(gate);
        if (!call.handle() || !adapter)
            return false;
        TQNetQueryParamParam q{};
        q.paramType = UsersParamType;
        q.paramSize = HeaderSize;
        q.paramCallback = &ParamCallback;
        q.itemSize = UserRecordSize;
        q.itemCallback = &ListParamCallback;
        q.userParam = &result;
        return adapter->QueryParam(call.handle(), &q) == 0;
    });
    m_header = result.header;
    m_users = result.users;
    return ok;
}

// Sends the complete list, not just the changed record. The records are joined without separators,
// so each must have the full record size: two users give 544 bytes with a count of 2. An empty
// list is refused because there is no first record to change.
bool Widget_ChangePwd::SetUserInfo()
{
    if (m_users.isEmpty())
        return false;
    writePassword(m_users[0], m_Edit_NewPwd->text().toLatin1(), m_Edit_ConfirmPwd->text().toLatin1());
    QByteArray list;
    for (const QByteArray& user : std::as_const(m_users))
        list += user;
    std::shared_ptr<TQDeviceCallGate> gate = m_gate;
    TQDeviceAdapter* adapter = m_adapter;
    const quint32 count = quint32(m_users.size());
    return DeviceWork::run<bool>(this, [gate, adapter, &list, count] {
        TQDeviceCallGate::Call call(gate);
        if (!call.handle() || !adapter)
            return false;
        TQNetSetParamParam s{};
        s.paramType = UsersParamType;
        s.list = list.data();
        s.listCount = count;
        return adapter->SetParam(call.handle(), &s) == 0;
    });
}

void Widget_ChangePwd::OnModifyPwd()
{
    if (!CheckInput())
        return;
    // The state on the copy goes from 2 while the exchange runs to 3 on success or 4 on failure.
    // Clearing m_users keeps records of an earlier attempt out of this one.
    m_device->m_passwordState = 2;
    m_users.clear();
    if (queryUsers() && SetUserInfo()) {
        m_device->m_passwordState = 3;
        // Ownership is given up before the signal, so a receiver that destroys this dialog in its
        // slot does not have the copy deleted under it.
        TQDevice* copy = m_device;
        m_device = nullptr;
        emit doneRequest(ResultAccepted, copy);
        return;
    }
    m_device->m_passwordState = 4;
    // Failure also closes with ResultAccepted, so the receiver has to check the object for null.
    emit doneRequest(ResultAccepted, nullptr);
}

void Widget_ChangePwd::OnCancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
