// The pop-up with which a page copies the settings of the item it shows (a
// channel, an alarm input, a weekday) to other items: one box per item in a
// grid that suits the count, an "all" box, OK and Cancel. The page places and
// shows it, disables the shown item's box, connects OK to its own handler,
// fills copyMask from the boxes there, copies and closes the dialog.
//
// copyMask: bit k (word k / 32, bit k % 32) for item box k, bit d of word 0
// for weekday box d; zero after construction and after Cancel.
#pragma once

#include <Widget_DialogBase.h>

class QCheckBox;
class QGroupBox;
class QPushButton;

class CopyWidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int MaxItems = 64;
    enum Mode { Items = 0, Weekdays = 1 };

    // mode 0: count item boxes, at most 64 (more are cut to 64); mask bit k
    // clear disables box k. mode 1: the seven weekday boxes, count 0.
    CopyWidget(QWidget* parent, int count, int mode, unsigned long long mask);

    // The grid of a count: rows and columns.
    static void gridOf(int count, int& rows, int& columns);

    QWidget* centralWidget;
    QCheckBox* allCheckBox;
    QGroupBox* groupBox;
    QCheckBox* channelBoxes[MaxItems] = {};
    QCheckBox* weekBoxes[7] = {};
    quint32 copyMask[8] = {};
    QPushButton* okButton;
    QPushButton* cancelButton;
    int itemCount;
    quint64 enableMask;

public slots:
    void cancelButtonReject();
    void clickCheckAllButton(bool checked);
    void clickWeekCheckAllButton(bool checked);
};
