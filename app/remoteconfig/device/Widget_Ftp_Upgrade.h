// The one window of the program that lists the devices offering a firmware
// upgrade from their FTP source: the operator ticks devices and presses
// Start, each ticked device gets the command that makes it fetch and install
// the firmware, and the window shows the state each one reports. The device
// sessions list, update and remove devices through the message hub
// (TQSeam<DevFtpUpgradeWindow>); the main window lets it show itself
// (TQSeam<ShellFirmwareUpgrade>). GUI thread only.
#pragma once

#include <Widget_DialogBase.h>

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSet>

class Dialog_Base;
class QPushButton;
class QTableWidget;
class TQDevice;

class Widget_Ftp_Upgrade : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The window, made with its frame at the first call.
    static Widget_Ftp_Upgrade* GetInstance();
    static bool HaveWidgetFtpUpgrade();
    // Once set, a device listed for the first time in the run shows the
    // window; setting it shows a hidden window listing such a device.
    static void SetShowFlag(bool show);
    // Adds the window's parts to the hub's and the main window's seams.
    static void install();
    // Frees the window (at the program's end, and between tests).
    static void releaseInstance();

    Dialog_Base* frame() const { return m_frame; }

    void AddFtpDevice(TQDevice* device);
    // Ticks the device listed last and starts every ticked device not
    // started yet.
    void InstantUpgrade();
    // False when the device is not listed.
    bool UpdateFtpStatus(TQDevice* device, quint8 status, quint8 progress, bool remove);

    QTableWidget* table;
    QPushButton* startButton;

public slots:
    void OnClickBtnStart();
    void OnFtpItemCheckeChanged(int row, int column);
    void CloseRsp() {}

private:
    explicit Widget_Ftp_Upgrade(QWidget* parent = nullptr);
    ~Widget_Ftp_Upgrade() override;

    struct Entry
    {
        // The device may be deleted while listed (its logout removes it
        // first, but a report may race with that): Start skips it then.
        QPointer<TQDevice> device;
        int row = 0;
        bool ticked = false;
        bool started = false;
    };
    Entry* entryAtRow(int row);
    // Shows the hidden window when it lists a device it was never shown
    // with; every listed device counts as shown with it from then on.
    void offerNew(bool modal);

    Dialog_Base* m_frame = nullptr;
    QHash<qint64, Entry> m_entries;
    // The devices the window has been shown with, in this run.
    QSet<qint64> m_offered;
    qint64 m_lastListed = -1;
    QMutex m_lock;
};
