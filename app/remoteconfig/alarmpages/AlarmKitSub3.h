// The action editor of a door, PIR or remote sensor in the alarm kit page:
// the sensor's name and its 24-byte action set-up (bytes 40-63 of its
// record):
//   0  u16 number (0-65535)     8  text-1475 box     12  u32 the siren's
//   2  text-1470 list           9  text-1476 box         sensor number
//   3  text-1997 box            10 text-1469 group   16  kept
//   4  u32 channel buttons 0-31 11 text-1998 box
// The page binds these controls to the shown sensor's bytes; the editor
// only lays them out and offers the device's channels.
#pragma once

#include <ChangeControls.h>

#include <QWidget>

class RecScheduleBox;

class AlarmKitSub3 : public QWidget
{
    Q_OBJECT
public:
    // The name field's limit: the record's 24-byte field less its NUL.
    static constexpr int NameBytes = 23;
    // The set-up's channel word holds buttons 0-31.
    static constexpr int WordChannels = 32;

    explicit AlarmKitSub3(QWidget* parent);
    // One channel button per device channel, numbered from 0; buttons past
    // the channel word are disabled. Made once, before the page binds it.
    void setChannels(int count);

    LineEdit* name;
    LineEdit* number;
    ComboBox* recordList; // text 1470
    CheckBox* box1997;
    ComboBox* sirens;     // entry data: the siren's sensor number
    CheckBox* box1475;
    CheckBox* box1476;
    CheckBox* box1998;
    GroupBox* group1469;
    RecScheduleBox* channels = nullptr;
};
