// The date and time page: the device clock (kept ticking on the page), its
// date and time formats, daylight saving by week or by date rule, NTP with
// the time zone, and in edition FOZMAR the Persian date. One record of
// parameter 524 in one of two layouts, told apart by the size the device
// sent: the current 160-byte record goes back rebuilt (bytes the page does
// not own cleared), the older 72-byte one as it came with the page's fields
// changed.
#pragma once

#include "GeneralRecord.h"
#include "GeneralRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>

class PageHost;
class QGroupBox;
class QLabel;
class QTimer;

class GeneralPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int CurrentSize = GeneralRecord::CurrentSize;
    static constexpr int OlderSize = GeneralRecord::OlderSize;

    // Whether pages tick their clock once a second on their own; tests
    // switch it off and call timeAdd() themselves.
    static bool ticking;

    // host: the dialog whose Save the clock's synchronisation runs.
    explicit GeneralPage(QWidget* parent, PageHost* host = nullptr);
    void OnInitDlg() override;

    bool olderRecord() const { return m_sizeWord == OlderSize; }
    int changedTime() const { return m_changeTime; }

    DateEdit* dateEdit;
    TimeEdit* clock;
    QLabel* persianDate;
    QLineEdit* amPm;
    QPushButton* syncButton;
    ComboBox* dateFormat;
    ComboBox* timeFormat;
    QLineEdit* language;
    QLineEdit* flag;
    ComboBox* list135;
    ComboBox* list154;
    ComboBox* list1823;
    GroupBox* dstGroup;
    ComboBox* dstList;
    ComboBox* dstRule;
    QGroupBox* weekGroup;
    ComboBox* weekStart[3]; // month, week of the month, weekday
    TimeEdit* weekStartTime;
    ComboBox* weekEnd[3];
    TimeEdit* weekEndTime;
    QGroupBox* dateGroup;
    DateEdit* dateStart;
    TimeEdit* dateStartTime;
    DateEdit* dateEnd;
    TimeEdit* dateEndTime;
    GroupBox* ntpGroup;
    ComboBox* ntpServer;
    QLineEdit* serverName;
    ComboBox* timeZone;

public slots:
    void timeAdd();
    void OnTimeChanged(const QDate& date);
    void OnDtnDatetimechangeTime();
    void OnCbnSelchangeTimeformat();
    void OnCbnSelchangeDateformat();
    void OnCbnSelchangeDstmode();
    void OnBnClickedCheckDst();
    void OnBnClickedButtonPc();
    void UserDefined(int index);

protected:
    void recordsShown() override;
    PageResult checkBeforeSave() override;
    void recordsStored() override;

private:
    void bindRecord();
    // A list by entry position, shown and stored each under its own rule
    // (empty: always).
    RecordBinder::Binding& bindChoice(ComboBox* list, RecordField field, std::function<bool()> shows,
                                      std::function<bool()> stores);
    void offerOwnServer(int id);
    bool dateRule() const { return dstRule->currentIndex() > 0; }
    bool fozmar() const;
    bool tivok() const;
    GeneralRules::Ntp ntp() const;
    bool classThree() const;
    bool formatsInRecord() const;
    void showAmPm();

    PageHost* m_host;
    ParamRecords& m_general;
    const RecordBinder::Binding* m_clockBinding = nullptr; // the device's date and time
    QTimer* m_ticker;
    QLabel* m_label133;
    QLabel* m_label134;
    QLabel* m_label135;
    QLabel* m_label154;
    QLabel* m_label1823;
    int m_sizeWord = 0; // the record's, which tells its layout
    bool m_ownServer = false; // the device sent a server name of its own
    bool m_firstClockChange = false;
    int m_changeTime = 0;
};
