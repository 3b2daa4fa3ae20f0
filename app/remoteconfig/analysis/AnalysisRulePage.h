// The analysis pages whose rules are drawn over a channel's live picture:
// perimeter intrusion (records of type 703) and stationary object (568),
// whose rules are regions, line crossing (566), whose rules are lines,
// tripwire and perimeter (566), lines or eight-vertex perimeters, and object
// left and removed (568), rectangular areas.
// Per channel the analysis switch, the alarm linkage of the record head, two
// lists of the page's own and up to four rules, each with a switch, on line
// crossing a type, and two bits of the page's own (the crossing direction,
// or the object kind). The pages differ only in their Kind: offsets, the
// list of the two rule bits, and the editor of their rules.
//
// Record (328 bytes per channel, one per analysed channel, at most 64):
//   8-24  the head (AnalysisRecordHead)
//   list1424, list348, ruleBits (and ruleTypes): one byte each at the Kind's
//   offsets; the rules' slots as their editor says
#pragma once

#include "AnalysisRecordHead.h"
#include "LineEditor.h"
#include "RegionEditor.h"

#include <ChannelPreview.h>
#include <PreviewStreamRule.h>
#include <RecordPage.h>

#include <QStringList>

#include <functional>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TqComboBox;

class AnalysisRulePage : public RecordPage, private PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int PreviewWidth = 375;
    static constexpr int PreviewHeight = 300;

    struct Kind
    {
        ParamType type;
        int caption;
        // -1: the page has no such list.
        int list1424;
        int list348;
        int ruleBits;
        // The rule type mask; -1: the type list has no field.
        int ruleTypes = -1;
        // The entries of the rule-bits list and the bits it takes per rule.
        QStringList ruleBitItems;
        int ruleBitsWidth = 2;
        // Regions (with their layout), else lines.
        bool regions = true;
        RegionEditor::Layout layout;
        // The page class's flag: its preview runs.
        bool* picture;
        // Captions of the rule lists.
        int ruleNumberCaption = 1429;
        int ruleSwitchCaption = 1430;
        int ruleTypeCaption = 1431;
        int ruleBitsCaption = 1434;
        // The rule the rule-number list shows until the first load.
        int firstRuleShown = 0;
        QVector<int> ruleTypeItems{1432, 1433};
        // The rule-bits list is offered for rules of type 0 only.
        bool ruleBitsFollowType = true;
        // The text-1424 list holds its byte on cameras only, where it takes
        // the rule bits' byte and the rule-bits list goes; elsewhere it goes.
        bool list1424OnCamerasOnly = false;
        QVector<int> list1424Items{1819, 1426};
        bool deleteButton = true;
        // Where the copy dialog opens beside the Copy button.
        PageCopy::Corner copyCorner = PageCopy::Corner::BottomLeft;
        // What a camera hides of the page's own rows.
        bool cameraHidesChannels = true;
        bool cameraHidesRuleType = true;
        AnalysisRecordHead::Layout linkage;
        PreviewStreamRule::Variant stream = PreviewStreamRule::Variant::ByDevice;
        // An editor of another kind than regions or lines, and the bytes
        // (from rulesAt) its rules take.
        std::function<std::unique_ptr<RuleEditor>()> makeEditor;
        int rulesAt = 0;
        int rulesBytes = 0;
        // What a Save says of switched-on rules that have nothing drawn:
        // the page's word for what a rule needs (an area, a line).
        int undrawnNotice = 4990;
    };

    AnalysisRulePage(QWidget* parent, int channelCount, const Kind& kind);
    ~AnalysisRulePage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;
    QString saveOutcome(PageResult result) const override;

    bool hasPreview() const override { return true; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    const RuleEditor& editor() const { return *m_editor; }
    int switchMask() const { return m_switches; }
    int typeMask() const { return m_types; }
    int ruleBitsByte() const { return m_bits; }
    // The overlay as the preview draws it, for a painter of the caller's.
    void paintRules(PreviewPainter& painter) { paintOverlay(painter); }

    // A plain list: choosing a channel is no edit.
    TqComboBox* channels;
    QLabel* channelCaption;
    QPushButton* copyButton;
    AnalysisRecordHead head;
    QPushButton* alarmButton;
    QPushButton* ruleButton;
    QGroupBox* alarmGroup;
    QGroupBox* ruleGroup;
    QLabel* caption348;
    ComboBox* list348;
    QLabel* caption1424;
    ComboBox* list1424;
    ComboBox* ruleNumber;
    ComboBox* ruleSwitch;
    QLabel* ruleTypeCaption;
    ComboBox* ruleType;
    QLabel* ruleBitsCaption;
    ComboBox* ruleBitsList;
    QWidget* previewArea;
    QPushButton* clearButton;
    QPushButton* deleteButton;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void recordsStored() override;
    void saved(PageResult result) override;
    bool offersDefaults() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    RuleEditor& editorOf() { return *m_editor; }
    // The rule group's grid: rows 0 to 3 hold the rule lists.
    QGridLayout* ruleGrid() const { return m_ruleGrid; }
    bool camera() const;

private:
    void paintOverlay(PreviewPainter& painter) override;
    void act(int outcome);
    void onRuleNumber(int r);
    void onRuleSwitch(int s);
    void onRuleBits(int d);
    void onRuleType(int t);
    void enableRuleLists();
    void showGroup(bool alarm);

    static std::unique_ptr<RuleEditor> editorFor(const Kind& kind);

    Kind m_kind;
    QGridLayout* m_ruleGrid = nullptr;
    ParamRecords& m_records;
    std::unique_ptr<RuleEditor> m_editor;
    ChannelPreview m_preview;
    int m_switches = 0;
    int m_bits = 0;
    int m_types = 0;
    bool m_loading = false;
    bool m_editNotified = false;
};
