// The base of the older recorders' stream pages with a record per channel
// (main, sub and mobile stream): their copy button offers every channel, and
// a copy takes the shown channel's whole record to each target
// (StreamRecordCopy), rather than the bytes of the copied bindings.
#pragma once

#include <RecordPage.h>

#include <QVector>

class QPushButton;

class StreamRecordPage : public RecordPage
{
    Q_OBJECT
public:
    explicit StreamRecordPage(QWidget* parent);

protected:
    // The button opens the copy dialog at its bottom-left corner over every
    // channel, once the device's channels are known; its OK calls copyTo().
    void offerCopy(QPushButton* button);
    virtual void copyTo(const QVector<int>& targets) = 0;
    // Stores the shown controls, marks the page edited once per target and
    // copies the shown channel's record to the targets; false, with nothing
    // copied, when the shown channel has no record.
    bool copyShownRecord(ParamRecords& records, const QVector<int>& targets, int audioChannels, int audioOffset);
    // Never more records than the device's table holds, nor than channels:
    // the write sends back exactly those.
    void keepChannelRecords(ParamRecords& records, int tableSize);
    // The value of one byte's field of every record, in channel order.
    static QVector<int> bytesAt(const ParamRecords& records, const RecordField& field);

    // On a network recorder the dialog's index of the main and the mobile
    // stream page is its newer page of that stream: an edit of the older
    // page there still offers Save, but sets the index's mark to 0, so that
    // Save All and a page switch pass the index by.
    void keepEditsUnmarked(bool on) { m_editsUnmarked = on; }
    void customEvent(QEvent* event) override;

private:
    bool m_editsUnmarked = false;
};
