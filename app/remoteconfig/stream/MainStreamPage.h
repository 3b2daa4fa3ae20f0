// The main stream of each channel of an older recorder (parameter type 507):
// resolution, frame rate, bitrate, the recorder-wide 960H mode, level, audio
// and AMR. The record is an 8-byte header (the mode at 4) and 24 bytes per
// channel: bitrate code u32 at 8, resolution code 12, frame rate 13, audio
// 14, 960H resolution code 15, level 17, AMR 23.
//
// The lists are filled and chosen in the order of their rules, each list's
// change rebuilding the next (mode -> resolution -> frame rate -> bitrate);
// which entries they offer and which codes they store are MainStreamChoices.
// Before a Save, and before another channel is shown, the frames of every
// channel are held against the device's frame budget; over it, the device's
// records are read again, and a Save then writes them back as they came
// (and says that the edits were not saved, Save All too).
#pragma once

#include "MainStreamChoices.h"
#include "StreamDeviceFacts.h"
#include "StreamRecordPage.h"

#include <ChangeControls.h>

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

class MainStreamPage : public StreamRecordPage
{
    Q_OBJECT
public:
    explicit MainStreamPage(QWidget* parent);
    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void startSave(Done done) override;
    QString saveOutcome(PageResult result) const override;
    // A Save over the budget sends the device's own records back: the
    // operator's edits are not what it wrote.
    bool lastSaveWrote() const override;

    const StreamDeviceFacts& device() const { return m_d; }
    ParamRecords& records() { return m_main; }

    // The record re-stored through the lists of a new 960H mode, as a save
    // after a mode change does for every channel.
    static void restoreUnderMode(const StreamDeviceFacts& d, QByteArray& record, int mode, int modePosition,
                                 const std::function<QString(const MainStreamChoices::Entry&)>& textOf);
    // The frame-budget message: budget, a line break, what is left (negative).
    static QString budgetMessage(int budget, int sum);

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* mode;
    ComboBox* resolution;
    ComboBox* frameRate;
    ComboBox* bitrate;
    ComboBox* amr;
    QLabel* amrFrames;
    QLabel* amrRate;
    ComboBox* level;
    ComboBox* audio;

protected:
    void recordsShown() override;
    bool refuseChannel(const ChannelRow& row) override;
    PageResult checkBeforeSave() override;

private:
    void onModeChanged();
    void onResolutionChanged();
    void rebuildBitrates();
    void showAudioRow();
    void showAmrLabels();
    void copyTo(const QVector<int>& targets) override;

    QByteArray* shown();
    int modeValue() const;
    MainStreamChoices::BitrateInput bitrateInput() const;
    int chosenFrameRate() const;
    void fill(QComboBox* box, const MainStreamChoices::Entries& entries);
    void fillFrameRates(const MainStreamChoices::FrameRates& rates);
    void selectFrameRate(int fps);
    // The budget check over every channel's record; false after the
    // message (the caller reloads).
    bool framesWithinBudget();
    void reload();


    ParamRecords& m_main;
    StreamDeviceFacts m_d;
    bool m_listMode = false;
    bool m_fresh = false; // records arrived: the mode follows the header
    bool m_overBudget = false;   // the last Save found the frames over the budget
    QLabel* m_modeLabel;
    QLabel* m_bitrateLabel;
    QGroupBox* m_group;
    QFormLayout* m_form;
};
