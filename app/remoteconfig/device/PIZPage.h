// The PTZ serial page: per channel the serial line over which the device
// drives a PTZ head (protocol, baud rate, data bits, stop bits, parity, the
// switch, the PTZ address and, on a network recorder, the signal type), one
// 276-byte record of parameter 510 per channel, all written back together.
// A Save with two switched-on channels at one address is refused and the
// device's records are read again.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QVector>

class QLabel;
class QPushButton;

class PIZPage : public RecordPage
{
    Q_OBJECT
public:
    explicit PIZPage(QWidget* parent);
    void OnInitDlg() override;

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* protocol;   // text 373
    ComboBox* baudRate;   // text 374
    ComboBox* dataBits;   // text 375
    ComboBox* stopBits;   // text 376
    ComboBox* parity;     // text 377
    ComboBox* switchOn;   // text 378
    ComboBox* address;    // text 379
    ComboBox* signalType; // text 1837, network recorders only

public slots:
    void doSignalTypeChanged();
    void copyWindows();

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    PageResult checkBeforeSave() override;

private:
    QVector<QLabel*> m_fieldLabels; // protocol to address
    QLabel* m_signalLabel;
    ParamRecords& m_records;
    bool m_signalShown = false;
};
