/*
 * Fills the device form, checks what was typed and sends the result out as a TQDevice through
 * doneRequest. The constructor runs setupUi, InitText, SetStyle and Init in that order, and Init
 * overwrites the presets with the stored values when a device is being modified. The Add button
 * and Enter both go through addDevice, which calls checkInput; a refused field gets the focus and
 * a tooltip, and the dialog stays open. The device is filled only after the last check has passed,
 * and m_handedOver records whether it still belongs to the dialog.
 */
#include "Widget_Device_Add.h"

#include "getIDType.h"
#include "ui_Widget_Device_Add.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettingItem.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQIdServer.h>

#include <QIntValidator>
#include <QKeyEvent>
#include <QToolTip>

namespace {

// The password SOVIMEL's devices leave the factory with, offered in the form
// so that a new device logs in without typing it.
const TQAppSettingItem<QString>& sovimelDevicePassword()
{
    static const TQAppSettingItem<QString> item(QStringLiteral("function-customize/sovimel_device_password"),
                                                QStringLiteral("admin"));
    return item;
}

// Text that is not a decimal number within int range counts as 0: "8000" gives 8000, while an
// empty field or "80a" gives 0. checkInput therefore looks at the port field's text, not at this
// value, to see whether it was left empty.
int decimal(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// A null device, or an object that is not a TQDevice, puts the form in add mode. m_modify is
// settled here for good: the button text, the prefilled fields and the id used in the duplicate
// checks follow from it.
Widget_Device_Add::Widget_Device_Add(QObject* device, QWidget* parent, int mode)
    : Widget_DialogBase(parent)
    , m_ui(new Ui_Widget_Device_Add)
    , m_device(new TQDevice)
    , m_modify(qobject_cast<TQDevice*>(device) != nullptr)
    , m_mode(mode)
    , m_settings(Model_ServiceLocator::getSettings())
{
    if (auto* given = qobject_cast<TQDevice*>(device)) {
        *m_device = *given;
        // The copy only carries settings, not the stored device's handle.
        m_device->ClearConnectAndFlag();
    }
    m_ui->setupUi(this);
    // The factory choice is hidden but still in use: Init sets its index from the device, and
    // checkInput stores the index back.
    m_ui->label_2->hide();
    m_ui->cmbFactory->hide();
    InitText();
    SetStyle();
    connect(m_ui->cmbFactory, &QComboBox::currentIndexChanged, this, &Widget_Device_Add::deviceboxtip);
    connect(m_ui->m_pBtnAdd, &QPushButton::clicked, this, &Widget_Device_Add::addDevice);
    connect(m_ui->m_pBtnCancel, &QPushButton::clicked, this, &Widget_Device_Add::cancel);
    Init();
}

Widget_Device_Add::~Widget_Device_Add()
{
    // Not handed over (Cancel, a refused check, a flow that ignores it): the
    // object is still the dialog's.
    if (!m_handedOver)
        delete m_device;
    delete m_ui;
}

void Widget_Device_Add::InitText()
{
    // The order of these two entries is data: FactoryType holds the index, so moving an entry
    // would change what stored devices show.
    m_ui->cmbFactory->addItem(QStringLiteral("N9000 / D5000 / IPC200"));
    m_ui->cmbFactory->addItem(LoadStringFromID(971));
    m_ui->cmbFactory->setCurrentIndex(0);
    m_ui->cmbFactory->setToolTip(LoadStringFromID(970));
    m_ui->label_2->setText(LoadStringFromID(946));
    m_ui->label->setText(LoadStringFromID(947));
    m_ui->IPAddressLabel->setText(m_settings->bool_support_company_Brelvane ? QStringLiteral("P2P ID/IP")
                                                                           : LoadStringFromID(969));
    m_ui->PortLabel->setText(m_settings->bool_support_company_KOZ || m_settings->bool_support_company_GIRU
                                 ? QStringLiteral("Client Port")
                                 : LoadStringFromID(949));
    m_ui->label_5->setText(LoadStringFromID(950));
    m_ui->label_8->setText(LoadStringFromID(951));
    m_ui->label_9->setText(LoadStringFromID(952));
    m_ui->m_pBtnAdd->setText(LoadStringFromID(m_modify ? 1628 : 957));
    m_ui->m_pBtnCancel->setText(LoadStringFromID(1496));

    // These presets serve a new device. When modifying, Init runs later and replaces them with the
    // stored account.
    if (m_settings->bool_support_company_SOVIMEL || m_settings->bool_support_company_VANTRIKS)
        m_ui->UserNamelineEdit->setText(QStringLiteral("admin"));
    if (m_settings->bool_support_company_SOVIMEL)
        m_ui->PassWordlineEdit->setText(sovimelDevicePassword().value());
    if (m_settings->bool_support_company_MUDREK)
        m_ui->PassWordlineEdit->setMaxLength(16);
}

void Widget_Device_Add::SetStyle()
{
    // These names are shared by several widgets and replace the ones from setupUi, so this has to
    // run after it. Reach a field through m_ui, since findChild with its form name no longer finds
    // it.
    m_ui->cmbFactory->setObjectName(QStringLiteral("combobox"));
    for (QLineEdit* e : {m_ui->NknlineEdit, m_ui->IpAddresslineEdit, m_ui->PortlineEdit, m_ui->UserNamelineEdit,
                         m_ui->PassWordlineEdit, m_ui->ChanelsEdit})
        e->setObjectName(QStringLiteral("lineedit"));
    m_ui->m_pBtnAdd->setObjectName(QStringLiteral("pushbutton"));
    m_ui->m_pBtnCancel->setObjectName(QStringLiteral("pushbutton"));
}

void Widget_Device_Add::Init()
{
    m_ui->PortlineEdit->setValidator(new QIntValidator(0, 65535, m_ui->PortlineEdit));
    m_ui->NknlineEdit->setMaxLength(kNameMax);
    // Shown only: it takes no focus, so a click on it leaves the typing where
    // it was and the style sheet draws it as disabled.
    m_ui->ChanelsEdit->setEnabled(false);
    m_ui->ChanelsEdit->setFocusPolicy(Qt::NoFocus);
    if (!m_modify)
        return;
    m_ui->IpAddresslineEdit->setText(m_device->Address);
    m_ui->NknlineEdit->setText(m_device->Name);
    // A device reached by dynamic-DNS ID or not at all has no port of its own.
    if (m_device->IDType == 1 || m_device->IDType == 3 || m_device->Port == 0)
        m_ui->PortlineEdit->clear();
    else
        m_ui->PortlineEdit->setText(QString::number(m_device->Port));
    m_ui->UserNamelineEdit->setText(m_device->User);
    m_ui->PassWordlineEdit->setText(m_device->Password);
    // The disabled field still carries the channel count: checkInput reads it back from here, so
    // modifying a device keeps its number.
    m_ui->ChanelsEdit->setText(QString::number(m_device->ChannelNum));
    m_ui->cmbFactory->setCurrentIndex(m_device->FactoryType);
}

void Widget_Device_Add::deviceboxtip(int index)
{
    m_ui->cmbFactory->setToolTip(index == 0 ? LoadStringFromID(970) : QString());
}

void Widget_Device_Add::refuse(QLineEdit* field, const QString& text)
{
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), text, field);
}

// Works out the address, ID type, port and server first, because the duplicate check needs the
// final address and port. The checks then stop at the first refusal, so one field is pointed out
// at a time. In SharedAccount mode only the account checks apply, but all the fields are still
// written to the device.
bool Widget_Device_Add::checkInput()
{
    const QString name = m_ui->NknlineEdit->text();
    QString address = m_ui->IpAddresslineEdit->text();
    // Blanks go before getIDType and the prefix test see the address: "sn 12 34" becomes "sn1234".
    address.remove(QLatin1Char(' '));
    const QString user = m_ui->UserNamelineEdit->text();
    const QString password = m_ui->PassWordlineEdit->text();
    const int channels = decimal(m_ui->ChanelsEdit->text());
    int port = decimal(m_ui->PortlineEdit->text());

    const bool tavol = m_settings->bool_support_company_Tavol;
    const int idType = getIDType(address);
    // "sn" and "ai" IDs are reached without a port of their own; "jq" IDs
    // (also dynamic-DNS) keep the one typed.
    if ((idType == 1 && address.startsWith(QLatin1String("sn"))) || idType == 3)
        port = 0;
    // Only the dynamic-DNS IDs use the server; the "jq" ones have their own.
    const QString server = TQIdServer::forAddress(idType == 1 ? address : QString(), tavol);

    const qint64 id = m_modify ? m_device->ID : -1;
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    const bool single = m_mode == SingleDevice;
    if (single && name.isEmpty()) {
        refuse(m_ui->NknlineEdit, LoadStringFromID(958));
        return false;
    }
    if (single && address.isEmpty()) {
        refuse(m_ui->IpAddresslineEdit, LoadStringFromID(962));
        return false;
    }
    if (single && devices && devices->checkDevice(id, name, true)) {
        refuse(m_ui->NknlineEdit, LoadStringFromID(959));
        return false;
    }
    if (single && devices && devices->checkDevice(id, address, port)) {
        refuse(m_ui->IpAddresslineEdit, LoadStringFromID(960));
        return false;
    }
    if (single && (idType == 0 || idType == 2) && m_ui->PortlineEdit->text().isEmpty()) {
        refuse(m_ui->PortlineEdit, LoadStringFromID(963));
        return false;
    }
    if (user.isEmpty()) {
        refuse(m_ui->UserNamelineEdit, LoadStringFromID(964));
        return false;
    }
    if (m_settings->bool_support_company_pekro && password.isEmpty()) {
        refuse(m_ui->PassWordlineEdit, QStringLiteral("Password Can't be Empty!"));
        return false;
    }

    m_device->Name = name;
    m_device->User = user;
    m_device->Password = password;
    m_device->ChannelNum = quint32(channels);
    m_device->Port = quint16(port);
    m_device->DeviceID.clear();
    m_device->IDType = idType;
    m_device->Address = address;
    m_device->SearchText = address;
    m_device->IDServer = server;
    m_device->FactoryType = m_ui->cmbFactory->currentIndex();
    return true;
}

void Widget_Device_Add::addDevice()
{
    if (!checkInput())
        return;
    // Set before the emit, because a receiver may destroy the dialog while handling it, and the
    // destructor would then free the device that was just handed over.
    m_handedOver = true;
    emit doneRequest(ResultAccepted, m_device);
}

void Widget_Device_Add::cancel()
{
    emit doneRequest(ResultCancel, nullptr);
}

// Enter acts like the Add button. The event is left ignored in each case, so Qt offers the key to
// the parent widget as well.
void Widget_Device_Add::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        addDevice();
    event->ignore();
}

void Widget_Device_Add::setIp(const QString& address) { m_ui->IpAddresslineEdit->setText(address); }
void Widget_Device_Add::setPort(int port) { m_ui->PortlineEdit->setText(QString::number(port)); }
void Widget_Device_Add::setChannelNum(int count) { m_ui->ChanelsEdit->setText(QString::number(count)); }

void Widget_Device_Add::setFactory(int index, bool disable)
{
    m_ui->cmbFactory->setCurrentIndex(index);
    m_ui->cmbFactory->setEnabled(!disable);
}

// A disabled field keeps its text, and checkInput goes on reading it.
void Widget_Device_Add::DisableAddressEdit() { m_ui->IpAddresslineEdit->setEnabled(false); }
void Widget_Device_Add::DisablePortEdit() { m_ui->PortlineEdit->setEnabled(false); }
void Widget_Device_Add::DisableNameEdit() { m_ui->NknlineEdit->setEnabled(false); }
QString Widget_Device_Add::getNKNameEditStr() const { return m_ui->NknlineEdit->text(); }
QString Widget_Device_Add::getUserNameEditStr() const { return m_ui->UserNamelineEdit->text(); }
QString Widget_Device_Add::getPassWordEditStr() const { return m_ui->PassWordlineEdit->text(); }

void Widget_Device_Add::setDefaultFouce() { m_ui->NknlineEdit->setFocus(); }
void Widget_Device_Add::setNickNameEditFouce() { m_ui->NknlineEdit->setFocus(); }

// The focus goes to the first field the mode's checks ask for. Another mode value leaves the focus
// where it is.
void Widget_Device_Add::setAddOnlineDevDialogFouce()
{
    if (m_mode == SingleDevice)
        m_ui->NknlineEdit->setFocus();
    else if (m_mode == SharedAccount)
        m_ui->UserNamelineEdit->setFocus();
}
