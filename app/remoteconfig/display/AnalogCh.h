// The analog channel page of a hybrid recorder: a read-only table of each
// analog channel's name and state as last read, and one box per channel
// setting the state Save writes: an AnalogChannelRecord per analog
// channel, read into fixed slots.
//
// The page serves 64 analog channels; a device that reports more is served
// for its first 64 (query capacity, boxes, table rows and the write alike).
// It has no channel choice, no copy and no defaults.
#pragma once

#include <AnalogChannelRecord.h>
#include <ChangeControls.h>
#include <RecordPage.h>

#include <QStringList>
#include <QVector>

class QTableWidget;

class AnalogCh : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = AnalogChannelRecord::Size;
    static constexpr int Slots = 64;
    static constexpr int NameAt = AnalogChannelRecord::Name.offset;
    static constexpr int NameSize = AnalogChannelRecord::Name.width;
    static constexpr int StateAt = AnalogChannelRecord::State.offset;

    explicit AnalogCh(QWidget* parent);
    void OnInitDlg() override;

    // The analog channels the page serves of those the device reports.
    static int served(int analogChannels);
    // A table row of a record: channel, name (within its field), state.
    static QStringList tableRow(int channel, const QByteArray& record, const QString& channelWord,
                                const QString& offText, const QString& onText);

    QTableWidget* table;
    CheckBox* allChannels;
    QVector<CheckBox*> boxes;

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    void onAllClicked();

    ParamRecords& m_slots;
    int m_served = 0;
};
