/*
 * Builds the alarm linkage controls of an analysis record and ties them to the record's bytes
 * through a RecordBinder. The constructor only creates the widgets; init fills the lists and
 * settles the number of outputs, and bind reads that number to choose between the output list and
 * the output row, so init has to run before bind. Byte positions come from the Layout copied at
 * construction. The static helpers work on records without touching a widget: they convert the
 * output bytes to a word and back, and settle the enable bytes.
 */
#include "AnalysisRecordHead.h"

#include <ByteCellsCodec.h>
#include <CXmlLanguage.h>
#include <ParamRecords.h>
#include <RecScheduleBox.h>
#include <RecordBinder.h>
#include <RemoteDeviceFacts.h>
#include <TQDeviceKind.h>

#include <QLabel>

#include <algorithm>

namespace {

const char* const kHeadCheckedStyle = ":checked {background-color: rgb(0, 147, 220); color: black;}";

QLabel* headCaption(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setMinimumSize(110, 23);
    return label;
}

void headRow(RecScheduleBox* row, int count, int width, int height)
{
    row->hideFirstButton();
    row->setStartIndex(1);
    row->setDragButtonCount(count);
    row->setDragButtonSize(width, height);
    // Cells are hit by the row's width: it keeps exactly its cells'.
    row->setFixedWidth(count * width);
    row->setStyleSheet(QString::fromLatin1(kHeadCheckedStyle));
}

} // namespace

AnalysisRecordHead::AnalysisRecordHead(QWidget* parent) : AnalysisRecordHead(parent, Layout()) {}

AnalysisRecordHead::AnalysisRecordHead(QWidget* parent, const Layout& layout)
    : enable(new GroupBox(parent)),
      list1478(new ComboBox(parent)),
      list1477(new ComboBox(parent)),
      list1470(new ComboBox(parent)),
      outputList(new ComboBox(parent)),
      outputRow(new RecScheduleBox(parent, 1, false)),
      channelRow(new RecScheduleBox(parent, 1, false)),
      check1475(new CheckBox(parent)),
      check1476(new CheckBox(parent)),
      check1472(new CheckBox(parent)),
      check1469(new CheckBox(parent)),
      caption1478(headCaption(parent, 1478)),
      caption1477(headCaption(parent, 1477)),
      caption1470(headCaption(parent, 1470)),
      caption1473(headCaption(parent, 1473)),
      m_layout(layout)
{
    enable->setTitle(LoadStringFromID(1494));
    enable->setCheckable(true);
    check1475->setText(LoadStringFromID(1475));
    check1476->setText(LoadStringFromID(1476));
    check1472->setText(LoadStringFromID(1472));
    check1469->setText(LoadStringFromID(1469));
    for (ComboBox* c : {list1478, list1477, list1470, outputList})
        c->setFixedSize(140, 23);
    // The box's check enables the output row; loading leaves it as it is.
    QObject::connect(check1469, &QAbstractButton::clicked, outputRow, [this](bool on) { outputRow->setEnabled(on); });
}

// The integer division drops the remainder: 100 channels with divisor 3 give 33, and 200 with
// divisor 1 are cut to 64. A divisor of 0 or less counts as 1, and a negative quotient becomes 0.
int AnalysisRecordHead::analysisChannels(int channels, int divisor)
{
    return std::clamp(channels / std::max(divisor, 1), 0, MaxChannels);
}

void AnalysisRecordHead::init(const RemoteDeviceFacts& facts, int deviceClass, int channelCount)
{
    m_camera = m_layout.cameraForm && deviceClass == DeviceKind::IpCamera;
    // Entries are appended to what a list already holds, so init is to run once per head: a second
    // call would list each entry twice.
    const auto fill = [](ComboBox* c, const QVector<int>& texts) {
        for (int t : texts)
            c->addItem(LoadStringFromID(t));
    };
    const QVector<int> form1478 = m_camera ? QVector<int>{1505, 1507, 1508, 1509} : QVector<int>{1507, 1508, 1510, 1511};
    const QVector<int> form1470 = m_camera ? QVector<int>{1505, 1507, 1508, 1509} : QVector<int>{1509, 1512, 1513, 1515};
    // Entries given by the Layout win over the device's form, on a camera too.
    fill(list1478, m_layout.list1478Items.isEmpty() ? form1478 : m_layout.list1478Items);
    fill(list1470, m_layout.list1470Items.isEmpty() ? form1470 : m_layout.list1470Items);
    fill(list1477, {1492, 1507, 1508, 1510, 1511});
    fill(outputList, {1493, 1494});
    // Set before the lines below, because outputsAsRow() reads it: 0 or 1 outputs show the list, 2
    // to 4 the row, and 6 reported outputs count as 4.
    m_outputs = std::clamp(facts.alarmOutputs, 0, MaxOutputs);
    outputList->setVisible(!outputsAsRow());
    outputRow->setVisible(outputsAsRow());
    if (outputsAsRow())
        headRow(outputRow, m_outputs, 30, 20);
    // A count of 0 still gives one button, and 40 channels give 32, one for each bit of the 32-bit
    // word bound in bind.
    headRow(channelRow, std::clamp(channelCount, 1, MaxRowChannels), m_layout.channelCellWidth,
            m_layout.channelCellHeight);
    // These controls are only hidden: bind still ties them to their bytes on a camera.
    if (m_camera) {
        // A camera analyses its one picture: what names other channels goes.
        for (QWidget* w : std::initializer_list<QWidget*>{caption1477, list1477, check1472, check1475, channelRow})
            w->hide();
    }
}

// A nonzero byte sets the bit of its position: bytes 1, 0, 5, 0 with a count of 4 give 1 | 4 = 5.
int AnalysisRecordHead::outputWord(const QByteArray& record, int count, int at)
{
    int word = 0;
    for (int i = 0; i < std::min(count, MaxOutputs); ++i)
        if (RecordBytes::u8(record, at + i))
            word |= 1 << i;
    return word;
}

// Writes one byte per bit, 0 or 1: word 5 with a count of 3 writes 1, 0, 1. A byte of 5 read by
// outputWord therefore comes back as 1.
void AnalysisRecordHead::storeOutputs(QByteArray& record, int count, int word, int at)
{
    for (int i = 0; i < std::min(count, MaxOutputs); ++i)
        RecordBytes::write(record, at + i, 1, (word >> i) & 1);
}

// Being static, it has no Layout to read and writes at the fixed offset Enable, so it fits records
// that keep their enable byte there. If `shown` lies outside the records visited, each of them is
// switched off.
void AnalysisRecordHead::keepOneEnabled(ParamRecords& records, int shown, bool on, int count)
{
    for (int n = 0; n < std::min(count, records.count()); ++n)
        if (QByteArray* r = records.item(n))
            RecordBytes::write(*r, Enable, 1, n == shown ? (on ? 1 : 0) : 0);
}

// The address of `records` is kept for the enable box's load callback, which also captures this
// head, so both must live as long as the binder may call it.
void AnalysisRecordHead::bind(RecordBinder& binder, ParamRecords& records)
{
    using F = RecordBinder;
    const Layout& at = m_layout;
    m_records = &records;
    if (at.enableOfAnyChannel) {
        // The box shows whether the device analyses any channel.
        binder.custom(
            enable, F::item(records, RecordField::u8(at.enable)),
            [this](const FieldBytes&) {
                // With the shown channel off and another one on, the box is still checked. The
                // holds(n) test comes first so that item(n) is dereferenced only for a record that
                // is there.
                bool any = false;
                for (int n = 0; n < m_records->count(); ++n)
                    any = any || (m_records->holds(n) && RecordBytes::u8(*m_records->item(n), m_layout.enable) != 0);
                enable->setChecked(any);
            },
            [this](FieldBytes& f) { f.setValue(enable->isChecked() ? 1 : 0); });
    } else {
        binder.check(enable, F::item(records, RecordField::u8(at.enable)));
    }
    binder.choice(list1477, F::item(records, RecordField::u8(at.list1477)));
    binder.choice(list1478, F::item(records, RecordField::u8(at.list1478)));
    binder.choice(list1470, F::item(records, RecordField::u8(at.list1470)));
    // With the default offsets three outputs bind bytes 12 to 14 as cells; the list form binds
    // byte 12 alone.
    if (outputsAsRow())
        binder.bind(std::make_shared<ByteCellsCodec>(outputRow, std::min(m_outputs, int(MaxOutputs))),
                    F::item(records, RecordField::bytes(at.outputs, m_outputs)));
    else
        binder.choice(outputList, F::item(records, RecordField::u8(at.outputs)));
    // The row holds at most 32 buttons: its one word is the record's; bits
    // of buttons the row does not have keep their value.
    binder.mask(channelRow, F::item(records, RecordField::u32(at.recordChannels)));
    binder.check(check1469, F::item(records, RecordField::u8(at.check1469)));
    binder.check(check1475, F::item(records, RecordField::u8(at.check1475)));
    binder.check(check1476, F::item(records, RecordField::u8(at.check1476)));
    binder.check(check1472, F::item(records, RecordField::u8(at.check1472)));
}
