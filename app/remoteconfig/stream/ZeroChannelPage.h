// The zero channel: the composite stream a recorder builds from several of
// its channels in a split-screen picture (parameter type 601, one 96-byte
// record): on or off, a first choice, frame rate and bit rate, the layout,
// the switch interval and the channel of each of the 32 positions, shown a
// screen at a time in the 400 x 300 area. A save that switches the zero
// channel on or off gives the stored device one channel more or less.
//
// Record: first choice at 40, frame rate 41 (1 to 6), on 43, bit-rate
// position 44, layout 45, interval 46, the positions' channels at 48 to 79
// (0x20: none); every other byte goes back as it came.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

#include <QPointer>
#include <QVector>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class TQDevice;

class ZeroChannelPage : public RecordPage
{
    Q_OBJECT
public:
    // device: the stored device a save that switches the zero channel
    // gives a channel more or less (none: no stored device changes).
    ZeroChannelPage(QWidget* parent, TQDevice* device);
    void OnInitDlg() override;
    void startQuery(Done done) override;

    GroupBox* onOff;
    ComboBox* firstChoice;
    ComboBox* bitRate;
    ComboBox* frameRate;
    ComboBox* layout;
    ComboBox* interval;
    QPushButton* previousButton;
    QPushButton* nextButton;
    // The positions' channel lists and their cells, 32 of each.
    QVector<ComboBox*> positions;
    QVector<QFrame*> cells;
    QVector<QFrame*> fillers;
    QFrame* screenArea;

    int currentLayout() const { return m_layout; }
    int currentScreen() const { return m_screen; }

public slots:
    void onChangedSpliteScreen(int layout);
    void onPreviousPage();
    void onNextPage();
    void onChangedFPS(int index);

protected:
    void saved(PageResult result) override;

private:
    void InitScreens();
    void RemoveAllScreens();
    void CreateSpliteScreen(int screen);
    void onChangedChlOrder(int position, int entry);
    void bind();

    ParamRecords& m_zero;
    QPointer<TQDevice> m_device;
    QGridLayout* m_grid;
    int m_class = 0;
    int m_channels = 0;
    int m_layout = 0;
    bool m_built = false;
    int m_screen = 0;
};
