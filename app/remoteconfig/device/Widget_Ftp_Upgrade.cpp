/*
 * Lists devices awaiting a firmware upgrade in a single program-wide window and sends the start
 * command to the ticked ones. Other modules reach it through two seams, which install() must
 * register first. AddFtpDevice creates an entry and its table row, a tick is copied into the
 * entry, OnClickBtnStart sends the command, and UpdateFtpStatus writes the progress or drops the
 * row. The entries, the last listed device and the set of offered devices are shared under m_lock.
 * Each entry's row number must stay equal to its line in the table, since ticks and status texts
 * are matched through it.
 */
#include "Widget_Ftp_Upgrade.h"

#include <CXmlLanguage.h>
#include <DevFtpUpgradeWindow.h>
#include <Dialog_Base.h>
#include <PageExchange.h>
#include <ShellFirmwareUpgrade.h>
#include <TQDevice.h>
#include <TQSeam.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Null until the first GetInstance() and again after releaseInstance().
Widget_Ftp_Upgrade* g_ftpWindow = nullptr;
// Kept outside the window so that it can be set before a window exists; AddFtpDevice reads it
// later.
bool g_ftpShowFlag = false;

constexpr int kFtpUpgradeStartCommand = 320;

// The flags leave out editing and the check box, so a tick can only be set in column 0.
QTableWidgetItem* ftpCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// What the message hub and the main window ask of the window.
class FtpUpgradeParts : public DevFtpUpgradeWindow, public ShellFirmwareUpgrade
{
public:
    // Asks without creating the window, whereas the calls that go through GetInstance() build it
    // on first use.
    bool hasFtpUpgradeWindow() override { return Widget_Ftp_Upgrade::HaveWidgetFtpUpgrade(); }
    void addFtpDevice(TQDevice* device) override { Widget_Ftp_Upgrade::GetInstance()->AddFtpDevice(device); }
    void instantFtpUpgrade() override { Widget_Ftp_Upgrade::GetInstance()->InstantUpgrade(); }
    bool updateFtpStatus(TQDevice* device, unsigned char status, unsigned char progress, bool remove) override
    {
        return Widget_Ftp_Upgrade::GetInstance()->UpdateFtpStatus(device, status, progress, remove);
    }
    void SetShowFlag(bool show) override { Widget_Ftp_Upgrade::SetShowFlag(show); }
};

} // namespace

Widget_Ftp_Upgrade::Widget_Ftp_Upgrade(QWidget* parent)
    : Widget_DialogBase(parent), table(new QTableWidget(this)), startButton(new QPushButton(this))
{
    setFixedSize(500, 350);
    table->setObjectName(QStringLiteral("tableWidget"));
    startButton->setObjectName(QStringLiteral("pushButton"));
    startButton->setMinimumWidth(80);
    startButton->setText(LoadStringFromID(116));

    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({LoadStringFromID(525), LoadStringFromID(448), LoadStringFromID(449),
                                      LoadStringFromID(450), LoadStringFromID(447)});
    table->horizontalHeader()->setFixedHeight(30);
    table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    table->setColumnWidth(0, 80);
    table->setColumnWidth(3, 80);
    // Column 0 carries its own number beside the tick, so the header's numbering would be a second
    // one.
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setAlternatingRowColors(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addLayout(buttons);

    connect(startButton, &QPushButton::clicked, this, &Widget_Ftp_Upgrade::OnClickBtnStart);
    connect(table, &QTableWidget::cellChanged, this, &Widget_Ftp_Upgrade::OnFtpItemCheckeChanged);
}

Widget_Ftp_Upgrade::~Widget_Ftp_Upgrade() = default;

Widget_Ftp_Upgrade* Widget_Ftp_Upgrade::GetInstance()
{
    if (!g_ftpWindow) {
        g_ftpWindow = new Widget_Ftp_Upgrade;
        // The frame owns the window; it lives until the program ends.
        g_ftpWindow->m_frame = new Dialog_Base(g_ftpWindow, LoadStringFromID(1764));
        g_ftpWindow->m_frame->raise();
        connect(g_ftpWindow->m_frame, &Dialog_Base::sendCloseReq, g_ftpWindow, &Widget_Ftp_Upgrade::CloseRsp);
        if (QCoreApplication* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, [] { releaseInstance(); });
    }
    return g_ftpWindow;
}

bool Widget_Ftp_Upgrade::HaveWidgetFtpUpgrade()
{
    return g_ftpWindow != nullptr;
}

// Deleting the frame deletes the window it owns. The global is cleared first, so code running
// during the destruction finds no window instead of a half-destroyed one. A second call returns at
// once.
void Widget_Ftp_Upgrade::releaseInstance()
{
    if (!g_ftpWindow)
        return;
    Dialog_Base* frame = g_ftpWindow->m_frame;
    g_ftpWindow = nullptr;
    delete frame;
    g_ftpShowFlag = false;
}

void Widget_Ftp_Upgrade::install()
{
    // Static because the seams are given its address, which must outlive this call. One object
    // serves both interfaces.
    static FtpUpgradeParts parts;
    TQSeam<DevFtpUpgradeWindow>::add(&parts);
    TQSeam<ShellFirmwareUpgrade>::add(&parts);
}

// Does not create a window. Turning the flag on offers devices that were listed while it was off
// and the window was hidden.
void Widget_Ftp_Upgrade::SetShowFlag(bool show)
{
    g_ftpShowFlag = show;
    if (g_ftpWindow && show)
        g_ftpWindow->offerNew(false);
}

// The window opens by itself once for each device in a run: a recorder that
// loses its connection is taken out of the list and announces its firmware
// again at every login, and the window would come back over the operator's
// work at each reconnection with nothing new in it. What the window lists
// while it is open counts as offered.
void Widget_Ftp_Upgrade::offerNew(bool modal)
{
    bool fresh = false;
    {
        // The lock covers only the bookkeeping and is released before the frame is shown. Devices
        // are marked as offered even if the frame turns out to be open already.
        QMutexLocker lock(&m_lock);
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (!m_offered.contains(it.key())) {
                m_offered.insert(it.key());
                fresh = true;
            }
    }
    if (!fresh || !m_frame->isHidden())
        return;
    if (modal)
        m_frame->setWindowModality(Qt::ApplicationModal);
    // Opened by the program, not by the operator: in front, or the window
    // manager leaves the keyboard with the main window.
    m_frame->showInFront();
}

void Widget_Ftp_Upgrade::AddFtpDevice(TQDevice* device)
{
    if (!device)
        return;
    {
        QMutexLocker lock(&m_lock);
        // Set before the duplicate check, so a device that announces itself again still becomes
        // the one InstantUpgrade ticks.
        m_lastListed = device->ID;
        if (m_entries.contains(device->ID))
            return;
        Entry e;
        e.device = device;
        // Taken before the insert, so it is the next free row: with two devices listed the new one
        // gets row 2, the table grows to 3 rows and the tick cell reads "3".
        e.row = m_entries.size();
        m_entries.insert(device->ID, e);

        // Filling column 0 would emit cellChanged, and its slot would ask for m_lock while it is
        // held here.
        QSignalBlocker block(table);
        table->setRowCount(e.row + 1);
        auto* tick = new QTableWidgetItem(QString::number(e.row + 1));
        tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        table->setItem(e.row, 0, tick);
        table->setItem(e.row, 1, ftpCell(device->Name));
        table->setItem(e.row, 2, ftpCell(device->Address));
        table->setItem(e.row, 3, ftpCell(QString::number(device->Port)));
        table->setItem(e.row, 4, ftpCell(LoadStringFromID(1479)));
    }
    // Shown modally but without a loop of its own: the callers are device
    // report handlers, which must return.
    if (g_ftpShowFlag || m_frame->isVisible())
        offerNew(true);
}

// The caller must hold m_lock and drop the pointer before releasing it, because the entry may be
// erased afterwards. Null if no entry has that row.
Widget_Ftp_Upgrade::Entry* Widget_Ftp_Upgrade::entryAtRow(int row)
{
    for (Entry& e : m_entries)
        if (e.row == row)
            return &e;
    return nullptr;
}

void Widget_Ftp_Upgrade::OnFtpItemCheckeChanged(int row, int column)
{
    // This test has to stay ahead of the lock: UpdateFtpStatus changes column 4 while holding
    // m_lock, and the signal arrives here within that call.
    if (column != 0)
        return;
    QTableWidgetItem* tick = table->item(row, 0);
    if (!tick)
        return;
    const bool ticked = tick->checkState() == Qt::Checked;
    QMutexLocker lock(&m_lock);
    Entry* e = entryAtRow(row);
    if (!e)
        return;
    if (e->started) {
        // A started device cannot be unticked.
        QSignalBlocker block(table);
        tick->setCheckState(Qt::Checked);
        return;
    }
    e->ticked = ticked;
}

// Ticks the device listed last and then acts as the start button, so other devices already ticked
// start too. If that device has been removed or started, only the others are handled.
void Widget_Ftp_Upgrade::InstantUpgrade()
{
    {
        QMutexLocker lock(&m_lock);
        auto it = m_entries.find(m_lastListed);
        if (it != m_entries.end() && !it->started) {
            // Set directly, because the blocked signal below keeps the slot from copying the tick.
            it->ticked = true;
            if (QTableWidgetItem* tick = table->item(it->row, 0)) {
                QSignalBlocker block(table);
                tick->setCheckState(Qt::Checked);
            }
        }
    }
    OnClickBtnStart();
}

void Widget_Ftp_Upgrade::OnClickBtnStart()
{
    std::vector<QPointer<TQDevice>> starting;
    {
        // Devices are marked as started and collected under the lock, and the commands go out
        // after it is released. A second click finds started set and sends nothing again.
        QMutexLocker lock(&m_lock);
        for (Entry& e : m_entries) {
            if (e.ticked && !e.started) {
                e.started = true;
                starting.push_back(e.device);
            }
        }
    }
    // The command has no answer: the device reports its upgrade (203). It
    // goes inside the device's call gate, off the GUI thread, with the
    // handle the gate holds then (null once the device logged out).
    for (const QPointer<TQDevice>& device : starting)
        if (device && device->devStatus() == TQDevice::DEV_ONLINE)
            PageExchange::Detached(device->callGate(), device->adapter())
                .run([](void* handle, TQDeviceAdapter& adapter) {
                    if (handle)
                        adapter.SimpleCmd(handle, 0, kFtpUpgradeStartCommand, nullptr, 0);
                });
    startButton->setEnabled(true);
}

// Returns false for a null or unlisted device, otherwise true. With remove set, status and
// progress are ignored.
bool Widget_Ftp_Upgrade::UpdateFtpStatus(TQDevice* device, quint8 status, quint8 progress, bool remove)
{
    if (!device)
        return false;
    QMutexLocker lock(&m_lock);
    auto it = m_entries.find(device->ID);
    if (it == m_entries.end())
        return false;
    if (!remove) {
        // Status 1 with progress 45 shows "45%"; 0 and 2 share one text, and any other value gets
        // the last one.
        const QString text = status == 1                 ? QStringLiteral("%1%").arg(progress)
                             : status == 0 || status == 2 ? LoadStringFromID(649)
                                                          : LoadStringFromID(650);
        if (QTableWidgetItem* cell = table->item(it->row, 4))
            cell->setText(text);
        return true;
    }
    const int removed = it->row;
    // Erased before the loop and the row count below, which must see only the remaining entries.
    // The started mark goes with it, so a device listed again can be started again.
    m_entries.erase(it);
    {
        QSignalBlocker block(table);
        table->removeRow(removed);
        // Closes the gap as the table does: after row 1 of 0 to 3 is removed, rows 2 and 3 become
        // 1 and 2.
        for (Entry& e : m_entries)
            if (e.row > removed)
                --e.row;
        table->setRowCount(m_entries.size());
    }
    if (m_entries.isEmpty() && m_frame->isVisible())
        m_frame->hide();
    return true;
}
