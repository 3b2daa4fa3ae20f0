// The stream protocol page (page index 58, edition BOMRIK): the recorder's
// sixteen custom protocols for its IP cameras, 284 bytes each (parameter
// type 589, one list item per protocol), shown one at a time:
//   8 u8 sub stream used; 12 name (16 bytes); 28 u32 main port; 32 u8 main
//   type; 36 main path (120 bytes); 156 u32 sub port; 160 u8 sub type;
//   164 sub path (120 bytes); the bytes between are reserved.
// Choosing another protocol keeps the edits of the one shown; every Save
// sends all sixteen.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class QLabel;

class ProtocolPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int ItemSize = 284;
    static constexpr int Protocols = 16;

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
