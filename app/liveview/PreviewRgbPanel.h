// The pop-up in which the operator adjusts the picture of one live channel
// on its device: colour, brightness, contrast, saturation and sharpness,
// each a slider joined to a spin box, an information line and a button that
// restores the device's defaults. The panel holds no device logic: it shows
// values, reports each change by the operator and shows messages; its owner
// (PreviewRgbControl) reads and writes the device.
#pragma once

#include <QFrame>
#include <QPointer>

#include <memory>

class PreviewVideoFrame;
class TQGroupChannel;
class QSlider;
class QSpinBox;
namespace Ui {
class PreviewRgbPanel;
}

class PreviewRgbPanel : public QFrame
{
    Q_OBJECT
public:
    // The sliders' range before any device's values are shown.
    static constexpr int InitialMaximum = 63;

    explicit PreviewRgbPanel(QWidget* parent = nullptr);
    ~PreviewRgbPanel() override;

    // The cell whose channel's device decides the sliders' range.
    void setTargetCell(PreviewVideoFrame* cell);
    PreviewVideoFrame* targetCell() const { return m_target; }
    // The channel that decides the range where there is no cell (the
    // stand-alone live window). Without either the range stays as it is.
    void setTargetChannel(TQGroupChannel* channel);

    void getRgbValue(uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation,
                     uchar& sharpness) const;
    // Shows values read from the device with the range code that came with
    // them. Emits nothing, even where a lower range clamps a slider.
    void setRgbValue(uchar colour, uchar brightness, uchar contrast, uchar saturation, uchar sharpness,
                     uchar range);
    // Shows the text and repaints the label at once.
    void setMessage(const QString& text);
    void InitText();

    // The sliders' maximum for a device of this kind and range code; current
    // for kinds whose devices say nothing about their range, and without a
    // device.
    static int maximumFor(bool hasDevice, int deviceKind, int range, int current);

    // The five sliders and spin boxes, colour first (for the owner's tests).
    QList<QSlider*> sliders() const;
    QList<QSpinBox*> spinBoxes() const;

signals:
    void refreshRgbRequest();
    void resetRgbRequest();

private:
    void CreateConnection();
    void SetStyle();

    std::unique_ptr<Ui::PreviewRgbPanel> ui;
    PreviewVideoFrame* m_target = nullptr;
    QPointer<TQGroupChannel> m_channel;
};
