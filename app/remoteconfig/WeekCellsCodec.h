// A week of half-hour cells (7 days of 48 bytes, a bit per schedule kind in
// each) on a schedule board. The board paints over the codec's own copy of
// the cells; a store writes that copy back into the field. A record that
// does not reach the whole week gives the board nothing to paint.
#pragma once

#include "FieldCodec.h"

#include <array>

class ScheduleBoard;
class ScheduleFrame;

class WeekCellsCodec : public FieldCodec
{
public:
    static constexpr int Cells = 7 * 48;

    explicit WeekCellsCodec(ScheduleFrame* frame);
    explicit WeekCellsCodec(ScheduleBoard* board);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

    // The cells as the board shows them.
    const unsigned char* cells() const { return m_cells.data(); }

private:
    void attach(unsigned char* cells);

    ScheduleFrame* m_frame = nullptr;
    ScheduleBoard* m_board = nullptr;
    // Where the board paints: stays at one address for the board's pointer.
    std::array<unsigned char, Cells> m_cells{};
    bool m_attached = false;
};
