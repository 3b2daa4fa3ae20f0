// The live display page of older recorders (page index 0 of class-1
// recorders and of class-0 recorders without IP channels): each channel's
// name and on-screen choices, and two device-wide choices in the header.
//
// Its record (parameter type 501) is an OsdRecord: a header and an item per
// channel.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class QPushButton;
class TqComboBox;

class LivePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int HeaderSize = 8;
    static constexpr int ItemSize = 104;

    explicit LivePage(QWidget* parent);
    void OnInitDlg() override;

    // The rows of the channel choice: every channel numbered; on a device
    // with a hybrid nibble the channels from the analog count on carry "-IP"
    // when their camera is connected, or end the list when the page has no
    // IP-channel list.
    static QVector<ChannelRow> liveRows(const ChannelRows::Input& in);
    // Where the name lies in a channel's record, and how many bytes it may
    // take there.
    struct NameField
    {
        int offset;
        int width;
        int typed; // the name field's byte limit
    };
    static NameField nameField(bool longNames);

    TqComboBox* channels;
    QPushButton* copyButton;
    LineEdit* name;
    ComboBox* position;   // text 233, byte 8
    ComboBox* shown;      // text 234, byte 9
    ComboBox* deviceWide; // text 236, header byte 4
    ComboBox* perChannel; // text 237, header byte 5 or byte 11
    ComboBox* hiddenChoice;

protected:
    QVector<ChannelRow> channelRows() const override;
    void leavingChannel(int channel) override;

private:
    ParamRecords& m_osd;
    bool m_perChannelRecord = false;
};
