// The factory defaults page: eight category boxes written as one 12-byte
// record of parameter 521 on Save (nothing is read from the device), and on
// recorders with IP channels in edition Tavol the restore of chosen IP
// cameras' defaults (device-side test 330, whose answer the page ignores).
//
// A Save here wipes settings on the device, so only the page's own Save
// does it, after the operator confirmed the categories named: Save All
// passes the page by. The ticks go once restored and on Refresh, so that
// nothing left ticked is restored by a later Save.
#pragma once

#include "LoadDefaultRecord.h"
#include "LoadDefaultRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QVector>

class QGroupBox;
class QPushButton;

class LoadDefaultPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = LoadDefaultRecord::Size;
    static constexpr int RestoreTestType = 330;
    static constexpr int RestoreRequestSize = 48;
    static constexpr unsigned RestoreTimeoutMs = 10000;

    explicit LoadDefaultPage(QWidget* parent);
    ~LoadDefaultPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;
    bool savedWithAll() const override { return false; }
    QString saveOutcome(PageResult result) const override;

    CheckBox* selectAllBox;
    QVector<CheckBox*> categoryBoxes; // categories 1 to 8
    QGroupBox* channelGroup;
    QVector<CheckBox*> channelBoxes;  // channels 1 to 40
    QPushButton* restoreButton;

public slots:
    void selectAll();
    void selectOther();
    void clickCheckbox();
    void setIPCDefault();

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;
    void saved(PageResult result) override;
    void customEvent(QEvent* event) override;

private:
    LoadDefaultRules::Device device() const;
    // The names of the categories the boxes restore now.
    QStringList restoredNames() const;
    bool confirmed(const QString& names) const;
    void clearTicks();

    ParamRecords& m_defaults;
    bool m_restoreSent = false;
    QStringList m_restoring; // the categories of the Save under way
    bool m_declined = false; // the operator said no to it
};
