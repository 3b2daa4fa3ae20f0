/*
 * Turns the choices the alarm pages share into list entries and record bytes, and back. The
 * bounding functions come first in use: a page clamps the counts a device reports before it sizes
 * lists, loops or bindings by them.
 */
#include "AlarmLinkage.h"

#include <ParamRecords.h>
#include <RecScheduleBox.h>

#include <CXmlLanguage.h>

#include <QComboBox>

#include <algorithm>

namespace AlarmLinkage {

int boundedOutputs(int reported)
{
    return std::clamp(reported, 0, MaxOutputs);
}

int boundedChannels(int reported)
{
    return std::clamp(reported, 0, MaxChannels);
}

QVector<QPair<int, int>> delayEntries(bool variantCoding)
{
    if (variantCoding)
        return {{1507, 0}, {1509, 4}, {1512, 5}, {1513, 6}};
    return {{1507, 0}, {1508, 1}, {1510, 2}, {1511, 3}};
}

void fillDelay(QComboBox* list, bool variantCoding)
{
    list->clear();
    // The value goes in as item data because position and value part in the variant coding: text
    // 1509 stands at index 1 but carries 4.
    for (const auto& [text, value] : delayEntries(variantCoding))
        list->addItem(LoadStringFromID(text), value);
    list->setCurrentIndex(0);
}

int outputWord(const QByteArray& record, int base, int count)
{
    int word = 0;
    // Output k becomes bit k: the bytes 1, 0, 5 give the word 5, binary 101, since a byte counts
    // only as zero or not.
    for (int k = 0; k < std::min(count, MaxOutputs); ++k)
        if (RecordBytes::u8(record, base + k) != 0)
            word |= 1 << k;
    return word;
}

void storeOutputs(QByteArray& record, int base, int count, int word)
{
    for (int k = 0; k < std::min(count, MaxOutputs); ++k)
        RecordBytes::write(record, base + k, 1, (word >> k) & 1);
}

bool delayOffered(bool eventOn, int singleOutputIndex)
{
    return eventOn && singleOutputIndex != 0;
}

void shapeOutputRow(RecScheduleBox* row, int count)
{
    row->hideFirstButton();
    row->setStartIndex(1);
    row->setDragButtonCount(count);
    row->setDragButtonSize(30, 20);
    row->setStyleSheet(QStringLiteral(":checked {background-color: rgb(0, 147, 220); color: black;}"));
}

} // namespace AlarmLinkage
