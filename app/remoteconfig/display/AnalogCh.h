// The analog channel page of a hybrid recorder: a read-only table of each
// analog channel's name and state as last read, and one box per channel
// setting the state Save writes. Type 597, one 96-byte record per analog
// channel, read into fixed slots:
//
//   u32 size; name at 8, 20 bytes (NUL-terminated when shorter); u8 state at
//   28 (0 off, else on); the rest kept.
//
// The page serves 64 analog channels; a device that reports more is served
// for its first 64 (query capacity, boxes, table rows and the write alike).
// It has no channel choice, no copy and no defaults.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QStringList>
#include <QVector>

class QTableWidget;

class AnalogCh : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 96;
    static constexpr int Slots = 64;
    static constexpr int NameAt = 8;
    static constexpr int NameSize = 20;
    static constexpr int StateAt = 28;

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
