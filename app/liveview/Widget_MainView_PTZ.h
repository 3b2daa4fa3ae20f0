// The PTZ control panel: a direction pad with auto scan in its centre, plus
// and minus buttons for zoom, focus and iris, the speed slider, and the
// preset, cruise and patrol pages. It does not know which channel it steers:
// every action leaves as one of three signals, which its host turns into
// PTZ messages for the channel it has selected.
//
// GUI thread only.
#pragma once

#include <Widget_DialogBase.h>

#include <QHash>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class PtzPatrolTable;
class TqComboBox;

using UINT = unsigned int;

class Widget_MainView_PTZ : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The panel's controls, named as the style sheet and the hosts know them.
    struct Form
    {
        QPushButton *left_top_left, *left_top_above, *left_top_right;
        QPushButton *left_middle_left, *left_middle_middle, *left_middle_right;
        QPushButton *left_bottom_left, *left_bottom_below, *left_bottom_right;
        QPushButton *right_top_plus, *right_top_search, *right_top_minus;
        QPushButton *right_middle_plus, *right_middle_middle, *right_middle_minus;
        QPushButton *right_bottom_plus, *right_bottom_middle, *right_bottom_minus;
        QToolButton *sliderminusButton, *sliderplusButton;
        QSlider* ptzhorizontalSlider;
        QLabel *m_pLabPreset, *m_pLabCruise;
        QComboBox *m_pComPreset, *m_pComCruise;
        QToolButton *m_pBtnAdd, *m_pBtnDel, *m_pBtnGoto, *m_pBtnStart, *m_pBtnStop;
        QPushButton *presetButton, *patternButton, *patrolButton;
        QStackedWidget* ptzstackedWidget;
        QWidget *presetpage, *patternpage, *patrolpage;
        QToolButton *m_preset_play, *m_preset_edit, *m_preset_delete;
        QTableWidget* presettable;
        QToolButton *m_pattern_play, *m_pattern_stop, *m_pattern_edit, *m_pattern_video;
        QToolButton *m_patrol_play, *m_patrol_stop, *m_patrol_edit;
        TqComboBox* patrolBox;
        QTableWidget* patroltable;
        QPushButton *m_search, *m_light, *m_wiper;
    };

    explicit Widget_MainView_PTZ(QWidget* parent = nullptr);
    ~Widget_MainView_PTZ() override;

    const Form& form() const { return m_ui; }

    // Off: the pad and the lens buttons send nothing; auto scan, presets and
    // cruise still do.
    void SetPTZEnable(bool enable) { m_ptzEnabled = enable; }
    bool ptzEnabled() const { return m_ptzEnabled; }

    // The process-wide auto-scan state every panel shares.
    static bool autoScanOn() { return s_autoScanOn; }
    // Tests start from the state of a fresh process.
    static void resetAutoScanForTest() { s_autoScanOn = false; }

    // The preset the panel acts on: the combo box's entry in Brelvane,
    // else the table's current row; -1 without one.
    int currentPreset() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // flag 0 starts the action, 1 stops it; speed 0 to 100.
    void ptzNormalCtrlReq(UINT command, UINT flag, UINT speed);
    // row is 0-based: the preset number is row + 1.
    void ptzPresetCtrlReq(UINT row, UINT command);
    // flag 0 starts the cruise, 1 stops it; value is always 0.
    void ptzCruiseCtrlReq(UINT flag, UINT value);

public slots:
    // The host got the device's session to take a set (91) or a clear (92).
    void presetEditSuccess();
    void presetDeleteSuccess();

private slots:
    void slot_1();
    void slot_2();
    void slot_3();
    void slot_4();
    void slot_5();
    void startOrStopAutoScan();
    void presetPlay();
    void presetedit();
    void presetDelete();
    void patternplay();
    void patternstop();
    void patternedit() {}
    void patternvideo() {}
    void patrolPlayOrStop() {}
    void msearch() {}

private:
    void CreateWidget();
    void Init();
    void Connect();
    void InitText();
    void initPresetTable();
    void initPatrolTable();

    void ceratePtzPreset_InfoWidget(int row);

    Form m_ui{};
    QHash<QObject*, UINT> m_codes;
    std::unique_ptr<PtzPatrolTable> m_patrol;
    bool m_ptzEnabled = true;

    static bool s_autoScanOn;
};
