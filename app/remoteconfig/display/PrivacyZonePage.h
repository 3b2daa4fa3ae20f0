// The privacy zone page (page index 2): per channel a switch and up to four
// rectangles masked out of the picture, drawn with the mouse over the
// channel's live preview, where the page shows them.
//
// Its record is a PrivacyCoverRecord per channel: the switch, then four
// zone blocks (see PrivacyZoneEditor).
#pragma once

#include "PrivacyZoneEditor.h"

#include <ChangeControls.h>
#include <ChannelPreview.h>
#include <RecordPage.h>

class QPushButton;
class TqComboBox;

class PrivacyZonePage : public RecordPage, private PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int ItemSize = 108;

    explicit PrivacyZonePage(QWidget* parent);
    ~PrivacyZonePage() override;
    void OnInitDlg() override;

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    const PrivacyZoneEditor& editor() const { return m_editor; }

    TqComboBox* channels;
    QPushButton* copyButton;
    CheckBox* privacySwitch;
    QPushButton* clearButton;
    QWidget* previewArea;

    // True while the page's preview runs (the dialog's flag).
    static bool picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVector<ChannelRow> channelRows() const override;
    bool refuseChannel(const ChannelRow& row) override;
    void recordsShown() override;
    void copiedTo(int target) override;
    void saved(PageResult result) override;

private:
    void paintOverlay(PreviewPainter& painter) override;
    void clearMaskZone();
    bool editable() const;

    ParamRecords& m_cover;
    PrivacyZoneEditor m_editor;
    ChannelPreview m_preview;
};
