// The stream protocol page (page index 58, edition BOMRIK): the recorder's
// sixteen custom protocols for its IP cameras (CustomProtocolRecord, one
// list item per protocol), shown one at a time. Choosing another protocol
// keeps the edits of the one shown; every Save sends all sixteen.
#pragma once

#include <ChangeControls.h>
#include <CustomProtocolRecord.h>
#include <RecordPage.h>
#include <TypedInput.h>

class QLabel;

class ProtocolPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int ItemSize = CustomProtocolRecord::Size;
    static constexpr int Protocols = CustomProtocolRecord::Count;

    explicit ProtocolPage(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* selector;
    LineEdit* name;
    CheckBox* subStream;
    ComboBox* mainType;
    ComboBox* subType;
    LineEdit* mainPort;
    LineEdit* subPort;
    LineEdit* mainPath;
    LineEdit* subPath;
    QLabel* help;

public slots:
    void OnClickSubStream();

protected:
    QVector<ChannelRow> channelRows() const override;
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    // A typed port the page refuses stops the switch to another protocol
    // as it stops a Save: the edits of the one shown are kept on screen.
    bool refuseChannel(const ChannelRow& row) override;
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }

private:
    ParamRecords& m_protocols;
    TypedInput m_typed;
};
