/*
 * Moves a week of cells between a record field and a board or frame. show() copies the field into
 * m_cells and hands the board that buffer to paint in; value() and store() read the same buffer
 * back, but only while it is attached.
 */
#include "WeekCellsCodec.h"

#include "ScheduleBoard.h"

#include <cstring>

WeekCellsCodec::WeekCellsCodec(ScheduleFrame* frame) : m_frame(frame) {}

WeekCellsCodec::WeekCellsCodec(ScheduleBoard* board) : m_board(board) {}

QWidget* WeekCellsCodec::control() const
{
    return m_frame ? static_cast<QWidget*>(m_frame) : m_board;
}

void WeekCellsCodec::attach(unsigned char* cells)
{
    m_attached = cells != nullptr;
    if (m_frame)
        m_frame->SetScheduleData(cells);
    else
        m_board->SetScheduleData(cells);
}

void WeekCellsCodec::show(const FieldBytes& field)
{
    m_cells.fill(0);
    const QByteArray week = field.bytes();
    // A field that is not whole or has under 336 bytes detaches the board, so value() is empty and
    // store() leaves the field untouched.
    if (!field.whole() || week.size() < Cells) {
        attach(nullptr);
        return;
    }
    std::memcpy(m_cells.data(), week.constData(), Cells);
    attach(m_cells.data());
}

QVariant WeekCellsCodec::value() const
{
    return m_attached ? QByteArray(reinterpret_cast<const char*>(m_cells.data()), Cells) : QByteArray();
}

void WeekCellsCodec::store(FieldBytes& field)
{
    if (m_attached)
        field.setBytes(QByteArray(reinterpret_cast<const char*>(m_cells.data()), Cells));
}
