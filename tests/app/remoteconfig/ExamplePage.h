// A small page on the toolkit, in the shape every configuration page takes:
// its record declared once (the layout below), its controls, one binding
// table naming the record's fields, its channel choice and copy button, and
// its one rule as a pure function wired to a control's change. No record
// handling and no device call of its own.
#pragma once

#include <ChangeControls.h>
#include <RecordField.h>
#include <RecordPage.h>
#include <Slider.h>

#include <QVector>

// The example's record, on parameter type 571 (a layout of the tests' own):
// a block and one item per channel, little-endian.
namespace ExampleRecord {
constexpr int BlockSize = 32;
constexpr RecordField Switch = RecordField::u8(4);        // texts 1493, 1494
constexpr RecordField Name = RecordField::bytes(8, 20);   // with its NUL

constexpr int ItemSize = 48;
constexpr RecordField Enabled = RecordField::u8(4);
constexpr RecordField Resolution = RecordField::u8(5);    // index of three
constexpr RecordField FrameRate = RecordField::u8(6);     // frames a second
constexpr RecordField BitRate = RecordField::u16(8);      // Kbps, 32 to 8192
constexpr RecordField Days = RecordField::u32(12);        // bit d: weekday d
constexpr RecordField ChannelName = RecordField::bytes(16, 16);
constexpr RecordField Quality = RecordField::u8(32);      // 0 to 10
} // namespace ExampleRecord

class QPushButton;

class ExamplePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int BlockSize = ExampleRecord::BlockSize;
    static constexpr int ItemSize = ExampleRecord::ItemSize;
    static constexpr ParamType Type = ParamType::NewSubStream;

    explicit ExamplePage(QWidget* parent);
    void OnInitDlg() override;

    // The rule: the frame rates (data of the entries) a resolution allows on
    // a PAL or an NTSC device.
    static QVector<int> frameRates(int resolution, bool ntsc);

    ComboBox* onOff;
    LineEdit* name;
    ComboBox* channels; // a change-signalling list: choosing a channel still is no edit
    QPushButton* copyButton;
    CheckBox* enabled;
    ComboBox* resolution;
    ComboBox* frameRate;
    LineEdit* bitRate;
    QVector<CheckBox*> days;
    LineEdit* channelName;
    Slider* quality;

private:
    void fillFrameRates();

    ParamRecords& m_records;
};
