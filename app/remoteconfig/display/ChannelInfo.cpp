#include "ChannelInfo.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QTableWidget>

namespace {

// The channel's text ends at its NUL or at the end of its field, whichever
// comes first.
QString channelText(const QByteArray& r)
{
    return RecordBytes::text(r, ChannelInfoRecord::Text);
}

QString streamCell(const QByteArray& r, int k)
{
    namespace R = ChannelInfoRecord;
    if (!(RecordBytes::read(r, R::StreamsPresent) & (1u << k)))
        return LoadStringFromID(2130);
    return QStringLiteral("%1 x %2, %3Fps, %4Kbps")
        .arg(RecordBytes::u16(r, R::Widths[k]))
        .arg(RecordBytes::u16(r, R::Heights[k]))
        .arg(RecordBytes::u8(r, R::FrameRates[k]))
        .arg(RecordBytes::u32(r, R::BitRates[k]));
}

} // namespace

ChannelInfo::ChannelInfo(QWidget* parent) : StatusTablePage(parent, ParamType::ChannelInfo, RecordSize, 8, &cells)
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

QStringList ChannelInfo::cells(int channel, int analog, const QByteArray& r)
{
    namespace R = ChannelInfoRecord;
    const bool on = RecordBytes::u8(r, R::State) != 0;
    const int state = channel < analog ? (on ? 1494 : 1493) : (on ? 179 : 178);
    return {channelText(r),
            LoadStringFromID(state),
            streamCell(r, 0),
            streamCell(r, 1),
            streamCell(r, 2),
            LoadStringFromID(RecordBytes::read(r, R::MotionDetection) ? 2131 : 2130),
            LoadStringFromID(RecordBytes::read(r, R::VideoLoss) ? 2131 : 2130)};
}
