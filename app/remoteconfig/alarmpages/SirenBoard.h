// The week board of a siren: 7 days by 48 half-hours, one byte per cell,
// any value but 0 on. A drag turns every cell under it on when it was off
// and off otherwise (a byte of 2 becomes 0); cells are drawn red.
#pragma once

#include <ScheduleBoard.h>

class SirenBoard : public ScheduleBoard
{
    Q_OBJECT
public:
    explicit SirenBoard(QWidget* parent);

    // The rule of one cell's byte under a drag.
    static unsigned char toggledCell(unsigned char value) { return value == 0 ? 1 : 0; }

protected:
    bool cellOn(unsigned char value, int) const override { return value != 0; }
    unsigned char toggled(unsigned char value, int) const override { return toggledCell(value); }
    QColor cellColour(int) const override { return QColor(255, 0, 0); }
};
