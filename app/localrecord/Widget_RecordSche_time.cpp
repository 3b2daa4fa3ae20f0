/*
 * Wraps one schedule strip in a frame and passes half-hour maps in and out of it. The strip in
 * ui->frame holds the map; this class keeps only the disabled flag.
 */
#include "Widget_RecordSche_time.h"
#include "RecScheduleBoard.h"
#include "RecScheduleWidget.h"
#include "ui_Widget_RecordSche_time.h"

Widget_RecordSche_time::Widget_RecordSche_time(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::Widget_RecordSche_time)
{
    ui->setupUi(this);
    setMinimumHeight(43);
}

Widget_RecordSche_time::~Widget_RecordSche_time()
{
    delete ui;
}

void Widget_RecordSche_time::setDisabled1(bool disabled)
{
    setDisabled(disabled);
    // Kept separately because Qt's isEnabled() also turns false when a parent is disabled.
    m_disabled = disabled;
}

void Widget_RecordSche_time::initScheTimes(const QBitArray& bits)
{
    ui->frame->setDataPointer(bits);
}

void Widget_RecordSche_time::setDefault()
{
    // A new bit array has every bit clear.
    ui->frame->setDataPointer(QBitArray(RecScheduleBoard::kCells));
}

QBitArray Widget_RecordSche_time::getBitArray() const
{
    return ui->frame->getData();
}

RecScheduleWidget* Widget_RecordSche_time::schedule() const
{
    return ui->frame;
}
