// The owner's side of a colour panel: the wall's floating bar and the
// stand-alone live window each keep one. Opening it for a tile shows the
// panel and reads the channel's values; every change of the operator goes
// to the tile's colour writer, and the default button asks the device for
// its defaults and shows them. The messages frame each run: the wall and
// the stand-alone window use texts of their own.
#pragma once

#include "LiveColourWriter.h"

#include <QObject>
#include <QPointer>

class PreviewRgbPanel;
class PreviewVideo;
class PreviewVideoFrame;
class QPoint;

class PreviewRgbControl : public QObject
{
    Q_OBJECT
public:
    // The panel's messages, each a text number: before and after reading
    // the values, writing them, and restoring the defaults.
    struct Texts
    {
        int reading, read, writing, written, restoring, restored;
    };
    static constexpr Texts WallTexts{758, 759, 754, 755, 756, 757};
    static constexpr Texts WindowTexts{554, 555, 556, 557, 558, 559};
    static constexpr int PanelWidth = 230;
    static constexpr int PanelHeight = 170;

    explicit PreviewRgbControl(Texts texts, QObject* parent = nullptr);
    ~PreviewRgbControl() override;

    // The panel (object name "rgbPanel", 230 x 170, a pop-up without parent).
    PreviewRgbPanel* panel() const { return m_panel; }
    PreviewVideo* tile() const { return m_tile; }

    // Shows the panel at pos (global) for the tile and loads its values.
    // cell decides the sliders' range; null in the stand-alone window.
    void open(PreviewVideo* tile, PreviewVideoFrame* cell, const QPoint& pos);

public slots:
    void doRgbRefresh();
    void doRgbResetDefault();

private:
    void follow(LiveColourWriter* writer);
    // What the writer reports, shown on the panel.
    void showBatchStarted(LiveColourWriter::Kind kind);
    void showBatchFinished(LiveColourWriter::Kind kind);
    void showValuesRead(const PreviewVideo::ColourRecord& record, bool ok, bool superseded);
    LiveColourWriter* writer();

    Texts m_texts;
    PreviewRgbPanel* m_panel;
    QPointer<PreviewVideo> m_tile;
    QPointer<LiveColourWriter> m_writer;
};
