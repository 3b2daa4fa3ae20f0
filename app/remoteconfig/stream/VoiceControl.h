// The audio page of an IP camera: audio on, two levels of 0 to 10, the codec
// and, for G.726 on cameras other than the 0406 family, its bit rate. One
// 24-byte block of type 581, no list:
//
//   u32 size; u8 audio on at 4; u8 second level at 5; u8 first level at 6;
//   u8 codec at 7 (index in the family's list); u8 rate at 9 (index in the
//   rate list); the rest kept.
//
// The 0406 family names its rates in the codec list and stores A-law as
// codec 0; other cameras store mu-law as 0 and choose the G.726 rate apart.
// It has no defaults.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QStringList>

class QLabel;

class VoiceControl : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int BlockSize = 24;

    explicit VoiceControl(QWidget* parent);
    void OnInitDlg() override;

    // The codec list of the family.
    static QStringList codecs(bool rateInCodec);
    // The rate list a codec index offers (other cameras), the entry it
    // selects and whether the operator may choose: the G.711 codecs (and no
    // codec) have their one rate, G.726 four.
    struct Rates
    {
        QStringList entries;
        int selected;
        bool enabled;
    };
    static Rates rates(int codecIndex);

    CheckBox* audioOn;    // text 1988
    ComboBox* level1;     // text 1986, byte 6
    ComboBox* level2;     // text 1987, byte 5
    ComboBox* codec;      // text 1960
    ComboBox* rate;       // text 2143
    QLabel* rateLabel;

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    void onCodecChanged();
    void applyAudioOn();

    ParamRecords& m_record;
    bool m_rateInCodec = false;
};
