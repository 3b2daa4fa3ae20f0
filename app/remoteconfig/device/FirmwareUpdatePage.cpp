#include "FirmwareUpdatePage.h"

#include <CXmlLanguage.h>
#include <QTQAdapterEvents.h>
#include <QTQAdapterRecords.h>
#include <TypedInput.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace {
// Statuses of the transfer (QFileEvent).
enum FirmwareStatus {
    FirmwareClosed = 390,
    FirmwareOk = 391,
    FirmwareReadFail = 392,
    FirmwareInvalid = 393,
    FirmwarePercent = 394,
    FirmwareVersionError = 395,
    FirmwareUpgrading = 396,
};
// "%1: choose a firmware file first."
constexpr int kNoFile = 4940;
} // namespace

// What the page and the worker that starts a transfer share: the page may
// let go of the transfer (Stop, a final status, its own end) before the
// start has returned, and the worker then stops what it started.
struct FirmwareUpdatePage::Transfer
{
    std::mutex mutex;
    void* upgrade = nullptr;
    bool abandoned = false;
};

int FirmwareUpdatePage::upgradeKind(quint32 capability, int deviceClass)
{
    if (capability & 0x800000)
        return 3;
    return deviceClass == 4 ? 0 : 1;
}

FirmwareUpdatePage::FirmwareUpdatePage(QWidget* parent)
    : ParamDlg(parent),
      pathEdit(new QLineEdit(this)),
      browseButton(new QPushButton(this)),
      statusEdit(new QLineEdit(this)),
      progress(new QProgressBar(this)),
      startButton(new QPushButton(this)),
      stopButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(112));
    pathEdit->setFixedWidth(360);
    browseButton->setText(LoadStringFromID(114));
    statusEdit->setReadOnly(true);
    statusEdit->setFixedWidth(360);
    progress->setRange(0, 100);
    progress->setFixedWidth(360);
    progress->hide();
    startButton->setText(LoadStringFromID(116));
    stopButton->setText(LoadStringFromID(117));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(LoadStringFromID(113), this));
    fileRow->addWidget(pathEdit);
    fileRow->addWidget(browseButton);
    fileRow->addStretch();
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(LoadStringFromID(115), this));
    statusRow->addWidget(statusEdit);
    statusRow->addWidget(progress);
    statusRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(fileRow);
    page->addLayout(statusRow);
    page->addLayout(buttons);
    page->addStretch();

    connect(browseButton, &QPushButton::clicked, this, &FirmwareUpdatePage::showfiledialog);
    connect(startButton, &QPushButton::clicked, this, &FirmwareUpdatePage::clickedButtonStart);
    connect(stopButton, &QPushButton::clicked, this, &FirmwareUpdatePage::clickedButtonStop);
    // A path typed by hand is the file from then on.
    connect(pathEdit, &QLineEdit::editingFinished, this, [this] { m_path = pathEdit->text(); });
}

FirmwareUpdatePage::~FirmwareUpdatePage()
{
    // The transfer posts its statuses to the page: it ends with the page.
    release();
}

void FirmwareUpdatePage::OnInitDlg()
{
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    progress->setValue(0);
    statusEdit->clear();
}

void FirmwareUpdatePage::showEvent(QShowEvent* event)
{
    pathEdit->setText(m_path);
    ParamDlg::showEvent(event);
}

void FirmwareUpdatePage::showfiledialog()
{
    const QString chosen =
        questions().openFile(LoadStringFromID(119), m_path, LoadStringFromID(118) + QStringLiteral("(*.sw*  *.SW*)"));
    if (!chosen.isEmpty()) {
        m_path = chosen;
        pathEdit->setText(m_path);
    }
}

void FirmwareUpdatePage::clickedButtonStart()
{
    const QString path = pathEdit->text();
    if (m_transfer)
        return;
    if (path.isEmpty()) {
        // No request goes out; the status field says what is missing.
        progress->hide();
        statusEdit->setFixedWidth(360);
        statusEdit->setText(LoadStringFromID(kNoFile).arg(TypedInput::fieldName(LoadStringFromID(113))));
        statusEdit->show();
        pathEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    statusEdit->hide();
    progress->setValue(0);
    progress->show();
    PageExchange* exchange = pServerInfo ? pServerInfo->exchange : nullptr;
    if (!exchange)
        return;
    const QByteArray file = path.toUtf8();
    const auto kind = uint32_t(upgradeKind(facts().capability, deviceClass));
    void* user = this;
    QObject* receiver = this;
    auto transfer = std::make_shared<Transfer>();
    m_transfer = transfer;
    m_ender = exchange->detached();
    // The transfer runs on a task of its own; starting it hands the request
    // over on the dialog's worker.
    exchange->run(
        this,
        [transfer, file, kind, user, receiver](void* handle, TQDeviceAdapter& adapter) {
            if (!handle)
                return;
            QTQNetRemoteUpgradeParam request{};
            request.path = file.constData();
            request.kind = kind;
            request.channelMask = 0;
            request.user = user;
            request.receiver = receiver;
            void* upgrade = adapter.StartRemoteUpgrade(handle, &request);
            std::unique_lock<std::mutex> lock(transfer->mutex);
            if (!transfer->abandoned) {
                transfer->upgrade = upgrade;
                return;
            }
            lock.unlock();
            if (upgrade)
                adapter.StopRemoteUpgrade(handle, &upgrade);
        },
        [this, transfer] {
            if (transfer != m_transfer)
                return; // let go meanwhile
            bool started;
            {
                std::lock_guard<std::mutex> lock(transfer->mutex);
                started = transfer->upgrade != nullptr;
            }
            if (!started) {
                m_transfer.reset();
                return;
            }
            m_held = true;
            progress->hide();
            statusEdit->clear();
            statusEdit->show();
            stopButton->setEnabled(true);
        });
}

void FirmwareUpdatePage::release()
{
    if (!m_transfer)
        return;
    void* upgrade = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_transfer->mutex);
        m_transfer->abandoned = true;
        std::swap(upgrade, m_transfer->upgrade);
    }
    m_transfer.reset();
    m_held = false;
    // Closes the transfer's socket and waits for its task to end: off the
    // GUI thread, and to the end also when the page or the dialog goes.
    if (upgrade)
        m_ender.run([upgrade](void* handle, TQDeviceAdapter& adapter) mutable {
            adapter.StopRemoteUpgrade(handle, &upgrade);
        });
    progress->setValue(0);
    // Stop has nothing left to stop.
    stopButton->setEnabled(false);
}

void FirmwareUpdatePage::clickedButtonStop()
{
    release();
}

void FirmwareUpdatePage::showFinal(int text)
{
    progress->hide();
    statusEdit->setFixedWidth(360);
    statusEdit->setText(LoadStringFromID(text));
    statusEdit->show();
    release();
}

void FirmwareUpdatePage::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::UpgradeStatus) {
        ParamDlg::customEvent(event);
        return;
    }
    const auto* status = static_cast<QFileEvent*>(event);
    switch (status->status()) {
    case FirmwareClosed: showFinal(120); break;
    case FirmwareOk: showFinal(121); break;
    case FirmwareReadFail: showFinal(122); break;
    case FirmwareInvalid: showFinal(123); break;
    case FirmwareVersionError: showFinal(125); break;
    case FirmwareUpgrading: showFinal(126); break;
    case FirmwarePercent:
        statusEdit->setText(LoadStringFromID(124));
        statusEdit->setFixedWidth(100);
        statusEdit->show();
        progress->setFixedWidth(260);
        progress->setValue(status->value());
        progress->show();
        break;
    default:
        // Same version, wrong language, device busy: not shown; the
        // transfer stays held until Stop.
        break;
    }
}
