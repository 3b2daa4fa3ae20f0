// The regions-of-interest page (page index 44, the 0x54510406 camera): for
// each of the camera's three streams up to eight regions, each with an
// on/off choice, a level and a value, placed by dragging and resizing a
// translucent rectangle over the camera's live picture.
//
// Its record (parameter type 591), 208 bytes per stream, streams 0 to 2
// asked for: region r at 8 + 24 r: u8 on/off at 1, hidden option at 2,
// level 1-6 at 3, value at 4; u32 x, y, width, height from 8 on the
// 704 x 576 grid.
#pragma once

#include "RoiRectEditor.h"

#include <ChangeControls.h>
#include <ChannelPreview.h>
#include <RecordPage.h>
#include <TypedInput.h>

class RubberWidget;

class VideoRoi : public RecordPage, private PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int ItemSize = 208;
    static constexpr int Regions = 8;
    static constexpr int Streams = 3;

    explicit VideoRoi(QWidget* parent);
    ~VideoRoi() override;
    void OnInitDlg() override;

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    const RoiRectEditor& editor() const { return m_editor; }
    int region() const { return m_region; }

    ComboBox* streams;
    ComboBox* regions;
    ComboBox* onOff;
    ComboBox* hiddenOption;
    ComboBox* level;
    LineEdit* value;
    RubberWidget* previewArea;

    // True while the page's preview runs (the dialog's flag).
    static bool picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    bool offersDefaults() const override { return false; }
    // A typed value outside 0 to 255 stops a Save, and keeps the region and
    // stream shown.
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }
    bool refuseChannel(const ChannelRow& row) override;

private:
    void paintOverlay(PreviewPainter& painter) override;
    void showRegion(const FieldBytes& regions);
    void storeRegion(FieldBytes& regions);
    void regionChosen(int index);

    ParamRecords& m_roi;
    RoiRectEditor m_editor;
    ChannelPreview m_preview;
    int m_region = 0;
    // What the region's controls showed: only what the operator changed is
    // written.
    struct Shown
    {
        int onOff = -1, hidden = -1, level = -1;
        QString value;
    } m_shown;
    TypedInput m_typed;
};
