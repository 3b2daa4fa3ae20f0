/*
 * Adds whole-record copying to the record page. A click on the copy button opens the dialog, its
 * answer reaches the derived page's copyTo(), and that page calls copyShownRecord() with its own
 * records and audio offset.
 */
#include "StreamRecordPage.h"

#include "StreamRecordCopy.h"


#include <QEvent>
#include <QPushButton>

#include <algorithm>

StreamRecordPage::StreamRecordPage(QWidget* parent) : RecordPage(parent) {}

void StreamRecordPage::offerCopy(QPushButton* button)
{
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (channelCount == 0)
            return;
        copyDialog().open(button, PageCopy::Corner::BottomLeft, channelCount, ~quint64(0), shownChannel(),
                          [this](const QVector<int>& targets) { copyTo(targets); });
    });
}

bool StreamRecordPage::copyShownRecord(ParamRecords& records, const QVector<int>& targets, int audioChannels,
                                       int audioOffset)
{
    // The controls go into the record first; otherwise the targets would get the values from
    // before the operator's last changes.
    storeShown();
    const int from = shownChannel();
    if (!records.item(from))
        return false;
    for (int t = 0; t < targets.size(); ++t)
        postEdited();
    StreamRecordCopy::copy(records, from, targets, audioChannels, audioOffset);
    return true;
}

void StreamRecordPage::keepChannelRecords(ParamRecords& records, int tableSize)
{
    // With a table of 32 and 16 channels, 16 records stay. They are dropped from the end, so the
    // others keep their channel positions, and a refused removal ends the loop.
    const int cap = std::min(tableSize, channelCount);
    while (records.count() > cap && records.remove(records.count() - 1)) {
    }
}

QVector<int> StreamRecordPage::bytesAt(const ParamRecords& records, const RecordField& field)
{
    QVector<int> bytes;
    for (const QByteArray& r : records.items())
        bytes << RecordBytes::u8(r, field);
    return bytes;
}

void StreamRecordPage::customEvent(QEvent* event)
{
    if (event->type() == DialogEdits::PageEditedEvent && m_editsUnmarked) {
        if (DialogEdits* e = edits())
            e->setEdited(pageIndex(), false);
        // Save is offered here because the return below keeps the event from the base class.
        postSaveEnable();
        return;
    }
    RecordPage::customEvent(event);
}
