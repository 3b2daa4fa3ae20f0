// A small page on the toolkit, in the shape every configuration page takes:
// its controls, one binding table per record, its channel choice and copy
// button, and its one rule as a pure function wired to a control's change.
// No record handling and no device call of its own.
//
// Its record (on parameter type 571, a layout of the tests' own):
//   block, 32 bytes: u32 size; u8 switch at 4 (texts 1493, 1494); name at 8,
//                    20 bytes
//   item, 48 bytes per channel: u32 size; u8 enabled at 4; u8 resolution at 5
//                    (index of three); u8 frame rate at 6 (the entry's data);
//                    u16 bit rate at 8; u32 weekday bits at 12 (7 boxes);
//                    name at 16, 16 bytes; u8 quality 0-10 at 32 (a slider
//                    of 0-100, the page's own show and store)
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <Slider.h>

#include <QVector>

class QPushButton;

class ExamplePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int BlockSize = 32;
    static constexpr int ItemSize = 48;
    static constexpr ParamType Type = ParamType::NewSubStream;

    explicit ExamplePage(QWidget* parent);
    void OnInitDlg() override;

    // The rule: the frame rates (data of the entries) a resolution allows on
    // a PAL or an NTSC device.
    static QVector<int> frameRates(int resolution, bool ntsc);

    ComboBox* onOff;
    LineEdit* name;
    TqComboBox* channels;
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
