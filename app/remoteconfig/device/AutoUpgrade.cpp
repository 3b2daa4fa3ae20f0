#include "AutoUpgrade.h"

#include "AutoUpgradeRecord.h"

#include <Dialog_Base.h>
#include <PageExchange.h>
#include <TQDevice.h>
#include <TQDeviceHub.h>
#include <TQSeam.h>
#include <Widget_ConfirmBox.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;
}

AutoUpgrade::AutoUpgrade(QWidget* parent, TQDevice* device)
    : RecordPage(parent),
      upgradeSwitch(new ComboBox(this)),
      checkForUpdate(new CheckBox(this)),
      detectButton(new QPushButton(this)),
      m_record(addRecords(ParamType::AutoUpgrade, ParamRecords::blockOnly(RecordSize))),
      m_device(device)
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(QStringLiteral("auto Upgrade"));
    auto* label = new QLabel(QStringLiteral("AutoUpgrade"), this);
    label->setFixedSize(115, 23);
    upgradeSwitch->setFixedSize(135, 23);
    checkForUpdate->setText(QStringLiteral("check for update"));
    detectButton->setText(QStringLiteral("Detect"));
    detectButton->setFixedSize(120, 23);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(upgradeSwitch);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(row);
    page->addWidget(checkForUpdate);
    page->addWidget(detectButton, 0, Qt::AlignLeft);
    page->addStretch();

    using namespace AutoUpgradeRecord;
    binder().choice(upgradeSwitch, F::block(m_record, Switch));
    // Only 1 is on: the box shows any other value unticked.
    binder().check(checkForUpdate, F::block(m_record, CheckForUpdate), {1, 0, true});

    connect(detectButton, &QPushButton::clicked, this, &AutoUpgrade::OnDetectBtnClicked);
}

AutoUpgrade::~AutoUpgrade()
{
    // The device session must not hand a later answer to a page that went.
    if (m_device && m_device->m_ftpUpgradeDialog == this)
        m_device->m_ftpUpgradeDialog = nullptr;
}

void AutoUpgrade::OnInitDlg()
{
    upgradeSwitch->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    checkForUpdate->setChecked(false);
}

void AutoUpgrade::recordsStored()
{
    // The device reads the box as on only at 1: anything else goes back as
    // the off it showed.
    const int at = AutoUpgradeRecord::CheckForUpdate.offset;
    if (m_record.loaded() && RecordBytes::read(m_record.block(), at, 1) != 1)
        RecordBytes::write(m_record.block(), at, 1, 0);
}

void AutoUpgrade::OnDetectBtnClicked()
{
    if (m_device)
        m_device->m_ftpUpgradeDialog = this;
    // The answer comes as the device's report 610, not as a reply.
    if (PageExchange* exchange = pServerInfo ? pServerInfo->exchange : nullptr)
        exchange->runToEnd([](void* handle, TQDeviceAdapter& adapter) {
            if (handle)
                adapter.SimpleCmd(handle, FirmwareCheckSubtype, FirmwareCheckType, nullptr, 0);
        });
}

void AutoUpgrade::updateDialog(int answer)
{
    const QString message = answer == 2   ? QStringLiteral("Remote upgrading...")
                            : answer == 1 ? QStringLiteral("New firmware update is available ! Do you want to upgrade?")
                                          : QStringLiteral("The current version is the latest.");
    if (m_inform)
        m_inform->deleteLater();
    // Not run in a loop of its own: the device session's report handler
    // that calls this must return, and the device may go meanwhile.
    // Only the offer asks; the other two answers only inform.
    auto* box = new Dialog_Base(answer == 1 ? new Widget_ConfirmBox(message) : Widget_ConfirmBox::notice(message),
                                QStringLiteral("Inform"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_inform = box;
    QPointer<TQDevice> device = m_device;
    connect(box, &QDialog::finished, this, [device, answer](int result) {
        // The message hub lists the device in the FTP upgrade window.
        if (answer == 1 && result == ResultYes && device)
            TQSeam<TQDeviceHub>::one().StartFtpUpgrade(device);
    });
    box->open();
    box->activateWindow();
}
