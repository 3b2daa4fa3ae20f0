// The pages of four-corner region rules drawn over a channel's live
// picture: perimeter intrusion (records of type 703) and stationary object
// (568). Per channel the analysis switch, the alarm linkage of the record
// head, two lists of the page's own and up to four rules, each a region with
// a switch and two bits of the page's own (the crossing direction, or the
// object kind). The two pages differ only in their Kind: offsets, the list
// of the two rule bits, number places and what they draw beside the regions.
//
// Record (328 bytes per channel, one per analysed channel, at most 64):
//   8-24  the head (AnalysisRecordHead)
//   list1424, list348, ruleBits: one byte each at the Kind's offsets
//   four region slots of 16 bytes at the Kind's slot offset
#pragma once

#include "AnalysisRecordHead.h"
#include "RegionEditor.h"

#include <ChannelPreview.h>
#include <RecordPage.h>

#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;

class RegionRulePage : public RecordPage, private PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int PreviewWidth = 375;
    static constexpr int PreviewHeight = 300;

    struct Kind
    {
        ParamType type;
        int caption;
        int list1424;
        int list348;
        int ruleBits;
        // The entries of the rule-bits list (its label is text 1434).
        QStringList ruleBitItems;
        RegionEditor::Layout layout;
        // Side letters A and B and the direction arrows of each edge.
        bool sidesAndArrows;
        // The page class's flag: its preview runs.
        bool* picture;
    };

    RegionRulePage(QWidget* parent, int channelCount, const Kind& kind);
    ~RegionRulePage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    // The rule switch mask and the two-bit rule field, as the page holds
    // them for the shown channel.
    static int ruleBitsOf(int bits, int rule) { return (bits >> (2 * rule)) & 3; }
    static int withRuleBits(int bits, int rule, int value)
    {
        return (bits & ~(3 << (2 * rule))) | ((value & 3) << (2 * rule));
    }

    const RegionEditor& editor() const { return m_editor; }
    int switchMask() const { return m_switches; }
    int ruleBitsByte() const { return m_bits; }
    // The overlay as the preview draws it, for a painter of the caller's.
    void paintRules(PreviewPainter& painter) { paintOverlay(painter); }

    ComboBox* channels;
    QLabel* channelCaption;
    QPushButton* copyButton;
    AnalysisRecordHead head;
    QPushButton* alarmButton;
    QPushButton* ruleButton;
    QGroupBox* alarmGroup;
    QGroupBox* ruleGroup;
    ComboBox* list348;
    ComboBox* list1424;
    ComboBox* ruleNumber;
    ComboBox* ruleSwitch;
    QLabel* ruleTypeCaption;
    ComboBox* ruleType;
    ComboBox* ruleBitsList;
    QWidget* previewArea;
    QPushButton* clearButton;
    QPushButton* deleteButton;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void recordsStored() override;
    void saved(int result) override;
    bool offersDefaults() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintOverlay(PreviewPainter& painter) override;
    void act(int outcome);
    void onRuleNumber(int r);
    void onRuleSwitch(int s);
    void onRuleBits(int d);
    void enableRuleLists();
    void showGroup(bool alarm);

    Kind m_kind;
    ParamRecords& m_records;
    RegionEditor m_editor;
    ChannelPreview m_preview;
    int m_switches = 0;
    int m_bits = 0;
    bool m_loading = false;
    bool m_editNotified = false;
};
