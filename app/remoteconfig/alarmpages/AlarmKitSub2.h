// The schedule editor of a siren in the alarm kit page: the siren's week
// (bytes 0-335 of its 384-byte set-up) on a week board with the hour scale
// and day names around it. Bytes 336-383 are neither shown nor changed.
#pragma once

#include <ScheduleBoard.h>

#include <QByteArray>

class SirenBoard;

class AlarmKitSub2 : public ScheduleFrame
{
    Q_OBJECT
public:
    static constexpr int SetupSize = 384;

    explicit AlarmKitSub2(QWidget* parent);

    // The first 336 bytes of setup become the board's cells.
    void SetScheduleData(const QByteArray& setup);
    // The cells as edited (336 bytes).
    QByteArray cells() const;

private:
    unsigned char m_cells[ScheduleBoard::Bytes] = {};
};
