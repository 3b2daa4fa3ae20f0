// The live display page of NVR-class devices (page index 0 of network
// recorders, IP cameras and hybrid recorders): what the device prints on each
// channel's picture, its name and clock with their places, date and time
// formats and, on cameras, the text's transparency. The places are set by
// dragging two labels over the channel's live picture; the page draws their
// outlines and texts on it.
//
// Its record (parameter type 573) is a NewLivingRecord per channel.
#pragma once

#include <ChangeControls.h>
#include <ChannelPreview.h>
#include <RecordPage.h>

#include <QPoint>
#include <QSize>

class NewNVRLiveVideoWidget;
class QLabel;
class QPushButton;
class Slider;

class NewNVRLivePage : public RecordPage, private PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int ItemSize = 200;
    // The most channel records a recorder sends: one per channel.
    static constexpr int MaxRecords = 256;
    static constexpr int GridWidth = 704;
    static constexpr int GridHeight = 576;
    // The login reply's variant byte of devices that keep the clock switch
    // at byte 63 (the character '2').
    static constexpr int ClockVariant = 50;

    explicit NewNVRLivePage(QWidget* parent);
    ~NewNVRLivePage() override;
    void OnInitDlg() override;

    // A label's place in the preview of `view` size to the device's grid
    // and back, in single precision, truncated.
    static QPoint toGrid(QPoint at, QSize view);
    static QPoint toView(QPoint grid, QSize view);
    // The name as the device gets it: cut at the last whole character
    // within `limit` bytes.
    static QByteArray nameBytes(const QString& name, int limit);
    // The text-2132 row is offered on devices with a hybrid nibble that are
    // not clock-variant.
    static bool offersFourthChoice(int variant, int hybrid) { return variant != ClockVariant && hybrid != 0; }

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    ComboBox* channels;
    QPushButton* copyButton;
    CheckBox* nameSwitch;
    CheckBox* clockSwitch;
    LineEdit* name;
    ComboBox* dateFormat;
    ComboBox* timeFormat;
    ComboBox* thirdChoice;
    ComboBox* fourthChoice;
    ComboBox* fifthChoice;
    Slider* transparency;
    QLabel* transparencyValue;
    NewNVRLiveVideoWidget* video;

    // True while the page's preview runs (the dialog's flag).
    static bool picture;

protected:
    QVector<ChannelRow> channelRows() const override;
    bool refuseChannel(const ChannelRow& row) override;
    void recordsShown() override;

private:
    void paintOverlay(PreviewPainter& painter) override;
    bool editable() const;
    bool isClockVariant() const { return analysisVariant == ClockVariant; }
    void showRow(QWidget* caption, QWidget* control, bool shown);

    ParamRecords& m_living;
    ChannelPreview m_preview;
    QLabel* m_dateCaption;
    QLabel* m_timeCaption;
    QLabel* m_thirdCaption;
    QLabel* m_fourthCaption;
    QLabel* m_fifthCaption;
    QLabel* m_transparencyCaption;
    int m_nameLimit = 36;
};
