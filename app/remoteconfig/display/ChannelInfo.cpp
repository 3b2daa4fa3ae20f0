/*
 * Describes a read-only status table by its columns: each entry names the record fields it needs
 * and a function that turns their bytes into the cell's text. StatusTablePage gets the list from
 * the constructor, and cells applies the same list to a single record, so both give the same
 * texts.
 */
#include "ChannelInfo.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QTableWidget>

namespace {

// The fields of stream k's cell.
QVector<RecordField> streamFields(int k)
{
    namespace R = ChannelInfoRecord;
    // The presence bits come along with each stream's own fields because streamCell tests them
    // first.
    return {R::StreamsPresent, R::Widths[k], R::Heights[k], R::BitRates[k], R::FrameRates[k]};
}

QString streamCell(const FieldBytes& f, int k)
{
    namespace R = ChannelInfoRecord;
    // With presence bits 5, streams 0 and 2 show their figures and stream 1 shows text 2130.
    if (!(f.value(R::StreamsPresent) & (1u << k)))
        return LoadStringFromID(2130);
    return QStringLiteral("%1 x %2, %3Fps, %4Kbps")
        .arg(f.value(R::Widths[k]))
        .arg(f.value(R::Heights[k]))
        .arg(f.value(R::FrameRates[k]))
        .arg(f.value(R::BitRates[k]));
}

QString flagCell(const FieldBytes& f, int, int)
{
    return LoadStringFromID(f.value() ? 2131 : 2130);
}

} // namespace

// The argument columns() runs before the base class is constructed, so it must not use the object.
ChannelInfo::ChannelInfo(QWidget* parent) : StatusTablePage(parent, ParamType::ChannelInfo, RecordSize, columns())
{
    infoLabel->setText(LoadStringFromID(2127));
}

void ChannelInfo::OnInitDlg()
{
    table->setHorizontalHeaderLabels({LoadStringFromID(1489), LoadStringFromID(189), LoadStringFromID(1131),
                                      LoadStringFromID(621), LoadStringFromID(624), LoadStringFromID(1887),
                                      LoadStringFromID(1872), LoadStringFromID(1861)});
    const int widths[] = {100, 100, 80, 200, 200, 200};
    for (int c = 0; c < 6; ++c)
        table->setColumnWidth(c, widths[c]);
}

StatusTablePage::Columns ChannelInfo::columns()
{
    namespace R = ChannelInfoRecord;
    Columns columns{
        // The channel's text ends at its NUL or at the end of its field,
        // whichever comes first.
        {{R::Text}, [](const FieldBytes& f, int, int) { return f.text(); }},
        {{R::State},
         [](const FieldBytes& f, int channel, int analog) {
             // With 4 analog channels, channel 3 takes its word from texts 1493 and 1494, channel
             // 4 from 178 and 179.
             const bool on = f.value() != 0;
             return LoadStringFromID(channel < analog ? (on ? 1494 : 1493) : (on ? 179 : 178));
         }},
    };
    // k is captured by value, as the functions are called after the loop has ended.
    for (int k = 0; k < 3; ++k)
        columns.append({streamFields(k), [k](const FieldBytes& f, int, int) { return streamCell(f, k); }});
    columns.append({{R::MotionDetection}, &flagCell});
    columns.append({{R::VideoLoss}, &flagCell});
    return columns;
}

QStringList ChannelInfo::cells(int channel, int analog, const QByteArray& record)
{
    return StatusTablePage::cells(columns(), channel, analog, record);
}
