// The stream page of recorders with IP channels, hybrid recorders and IP
// cameras, for one of their three streams: the main (570), sub (571) or
// mobile (572) stream of every channel, one TQNetNew_SoleStreamset_t per
// channel. The pages of the three streams differ only in what
// NvrStreamChoices gives each stream, in their captions and ability bits,
// the main stream's AMR row and the mobile stream's enable box.
//
// The lists show a record through the rules (recordsShown); a store writes
// only a control the operator (or a rule answering him) changed, and a list
// without a chosen entry, or an edit without a number, leaves the device's
// value.
#pragma once

#include "NvrStreamChoices.h"
#include "StreamDeviceFacts.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class QLabel;
class QPushButton;

class NvrStreamPage : public RecordPage
{
    Q_OBJECT
public:
    using Stream = NvrStreamChoices::Stream;

    NvrStreamPage(QWidget* parent, Stream stream);
    void OnInitDlg() override;

    Stream stream() const { return m_stream; }
    const NvrStreamChoices::Bitrates& offeredBitrates() const { return m_bitrates; }
    // The bitrate cell shows the edit (modes 1 and 2) instead of the list.
    bool typedCell() const { return m_typed; }

    TqComboBox* channels;
    QPushButton* copyButton;
    CheckBox* enableBox = nullptr; // the mobile stream's
    ComboBox* resolution;
    ComboBox* frameRate;
    ComboBox* videoCodec;
    ComboBox* codecOption;
    ComboBox* bitrateMode;
    ComboBox* bitrate;
    LineEdit* bitrateEdit;
    QLabel* rangeHint;
    ComboBox* amr;
    QLabel* amrFrames;
    QLabel* amrRate;
    ComboBox* audio;
    ComboBox* audioCodec;
    LineEdit* value100;
    ComboBox* rateControl;
    ComboBox* quality;

    // The grid's rows, which the device and the shown channel show or hide.
    enum Row { ResolutionRow, FrameRateRow, VideoCodecRow, CodecOptionRow, BitrateModeRow, BitrateRow, AmrRow,
               AudioRow, AudioCodecRow, Value100Row, RateControlRow, QualityRow, RowCount };
    bool rowShown(Row row) const;

protected:
    QVector<ChannelRow> channelRows() const override;
    int rowAfterRebuild(const QVector<ChannelRow>& rows) const override;
    bool refuseChannel(const ChannelRow& row) override;
    void recordsShown() override;
    PageResult checkBeforeSave() override { return m_input.refused(binder()) ? PageResult::Failed : PageResult::Done; }

private:
    void createLayout();
    void bind();
    void setRowShown(Row row, bool shown);

    void onResolutionChosen(int position);
    void onFrameRateChosen(int position);
    void onBitrateModeChanged(int mode);
    void onRateControlChanged(int position);
    void onVideoCodecChanged(int position);
    void onEnableClicked();
    void copyTo(const QVector<int>& targets);

    const QByteArray* shownRecord() const;
    int cameraType() const;
    quint32 cameraKind() const;
    bool camera() const { return deviceClass == 4; }
    // Edition Tavol's rules on a recorder's channel.
    bool tavolRules() const { return m_d.tavol && !camera(); }

    void fillFrameRates(const NvrStreamChoices::Entry& e, int stored);
    void fillBitrates(const NvrStreamChoices::Entry& e, int code, bool select);
    void fillBitrateModes();
    void applySuggestion(int suggestion);
    // The cell for a mode; refill sets the edit and the hint even when the
    // edit was shown already (a channel shown).
    void showCell(int mode, bool refill);
    void showAmr();

    Stream m_stream;
    ParamRecords& m_streams;
    StreamDeviceFacts m_d;
    NvrStreamChoices::Bitrates m_bitrates;
    bool m_typed = false;
    bool m_filling = false;
    QVector<QWidget*> m_rows[RowCount];
    TypedInput m_input;
};
