// The image control page (page index 35): a camera channel's picture
// settings (flips, rotation, noise reduction, wide dynamic range, white
// balance with its colour levels, shutter, defog, iris and five further
// modes) beside the channel's live picture. Flips and five mode choices save
// the page at once.
//
// Its record is an ImageControlRecord (104 bytes, one layout; the delay
// 1-36). Three forms of it:
//   per channel   recorders with IP channels: type 587, one record per
//                 channel (at most 64)
//   single 587    the 0x54510406 camera: type 587, one list item; rotation
//                 0 or 180 in bit 1, the text-2157 box in bit 0
//   single 583    other cameras: type 583 as a 104-byte block (24-byte
//                 request block)
#pragma once

#include <ChangeControls.h>
#include <ChannelPreview.h>
#include <RecordPage.h>

class QLabel;
class TqComboBox;
class PageHost;
class RubberWidget;
class Slider;

class ImageControl : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int ItemSize = 104;
    static constexpr int MaxChannels = 64;
    enum class Form { PerChannel, Single587, Single583 };

    // body: the dialog whose Save the immediate saves run.
    ImageControl(QWidget* parent, PageHost* body);
    ~ImageControl() override;
    void OnInitDlg() override;

    static Form formOf(int deviceClass, int hybridNibble, bool ipc0406);
    // The five choices that save at once: whether an entry now shown after
    // `remembered` (-1: none yet) asks for a save.
    static bool savesAtOnce(int remembered, int entry) { return remembered >= 0 && entry != remembered; }
    static QStringList shutterTexts();

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;
    Form form() const { return m_form; }

    // A plain list: choosing a channel is no edit.
    TqComboBox* channels;
    ComboBox* choice1800;
    Slider* delay;
    CheckBox* lensFlip;
    CheckBox* angleFlip;
    ComboBox* rotation;
    CheckBox* box2157;
    ComboBox* choice1804;
    ComboBox* choice1805;
    ComboBox* noiseMode;
    Slider* noiseLevel;
    ComboBox* wdrMode;
    Slider* wdrLevel;
    ComboBox* choice1809;
    ComboBox* whiteBalance;
    Slider* red;
    Slider* green;
    Slider* blue;
    ComboBox* choice1811;
    ComboBox* shutter;
    ComboBox* defogMode;
    Slider* defogStrength;
    ComboBox* iris;
    RubberWidget* previewArea;

    // True while the page's preview runs (the dialog's flag).
    static bool picture;

    void startQueryDefault(Done done) override;
    void startQuery(Done done) override;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;

private:
    RecordBinder::Field field(RecordField f);
    void bind();
    void addRow(QWidget* label, QWidget* control, QWidget* value = nullptr);
    void setRowShown(QWidget* control, bool shown);
    void updateLevelRows();
    void immediateChoice(int which, int entry);
    bool rotationOffered() const;
    bool editable() const;

    PageHost* m_body;
    Form m_form = Form::PerChannel;
    ParamRecords* m_records = nullptr;
    ChannelPreview m_preview;
    QMap<QWidget*, QVector<QWidget*>> m_rows; // a control's row: label, control, value
    // The factory records list every connected channel by its number.
    bool m_listingDefaults = false;
    int m_remembered[5] = {-1, -1, -1, -1, -1};
};
