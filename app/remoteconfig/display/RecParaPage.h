// The record parameter page: per channel whether it records, which stream it
// records and (in the per-channel form) pre-recording; device-wide the pack
// length, a hidden choice and (in the device-wide form) pre-recording: the
// header and the channels' records of a RecParaRecord. The pack length is
// an index into 15/30/45/60 minutes, on cameras 5/10/15.
//
// Records are addressed by the channel a row names, never by the row's
// position: a network recorder lists its connected channels only.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QVector>

class QFormLayout;
class QPushButton;

class RecParaPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int HeaderSize = 8;
    static constexpr int RecordSize = 12;
    // What the "DoubleStream" entry of edition pekro stores: the record's
    // third stream value, so that the entry shows again after a query.
    static constexpr int DoubleStream = 2;

    explicit RecParaPage(QWidget* parent);
    void OnInitDlg() override;

    // The rules, from the device's facts.
    // Pre-recording belongs to each channel (record byte 10) rather than to
    // the device (header byte 6).
    static bool perChannelForm(const RemoteDeviceFacts& f);
    // The channel rows: a network recorder's connected channels; a hybrid
    // recorder's analog channels, then its IP channels, only these in the
    // channel set (a Refresh keeps an IP channel, an analog one falls back to
    // the first row); every channel on other devices ("-IP" after the analog
    // ones when the hybrid nibble is set).
    static QVector<ChannelRow> rows(const RemoteDeviceFacts& f, const ChannelRows::Input& in);
    // The record stream entries' values: main stream, then sub stream (or,
    // with the device's extra entry, 2), then pekro's DoubleStream.
    static QVector<int> streamValues(bool extraEntry, bool pekro);
    // The entry a stored stream value shows: the one holding it, else the
    // second for any other non-zero value, else the first.
    static int streamEntry(const QVector<int>& values, quint32 stored);
    // The pack lengths in minutes.
    static QVector<int> packLengths(bool camera);

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* recording;   // text 602
    ComboBox* packLength;  // text 603
    ComboBox* stream;      // text 604
    ComboBox* preRecord;   // text 607
    ComboBox* hiddenMode;  // text 601, never shown

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    bool refuseChannel(const ChannelRow& row) override;
    void leavingChannel(int channel) override;
    void copiedTo(int target) override;

private:
    QFormLayout* m_form;
    ParamRecords& m_records;
    bool m_perChannel = false;
    bool m_hybridRecorder = false;
};
