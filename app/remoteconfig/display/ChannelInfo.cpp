#include "ChannelInfo.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QTableWidget>

#include <cstring>

namespace {

// The channel's text ends at its NUL or at the end of its field, whichever
// comes first.
QString channelText(const QByteArray& r)
{
    if (r.size() < ChannelInfo::TextEnd)
        return {};
    const char* start = r.constData() + ChannelInfo::TextAt;
    const int field = ChannelInfo::TextEnd - ChannelInfo::TextAt;
    const void* end = std::memchr(start, 0, size_t(field));
    return QString::fromUtf8(start, end ? int(static_cast<const char*>(end) - start) : field);
}

QString streamCell(const QByteArray& r, int k)
{
    if (!(RecordBytes::u8(r, 10) & (1u << k)))
        return LoadStringFromID(2130);
    return QStringLiteral("%1 x %2, %3Fps, %4Kbps")
        .arg(RecordBytes::u16(r, 48 + 2 * k))
        .arg(RecordBytes::u16(r, 56 + 2 * k))
        .arg(RecordBytes::u8(r, 80 + k))
        .arg(RecordBytes::u32(r, 64 + 4 * k));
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
    const bool on = RecordBytes::u8(r, 8) != 0;
    const int state = channel < analog ? (on ? 1494 : 1493) : (on ? 179 : 178);
    const quint8 flags = RecordBytes::u8(r, 9);
    return {channelText(r),
            LoadStringFromID(state),
            streamCell(r, 0),
            streamCell(r, 1),
            streamCell(r, 2),
            LoadStringFromID(flags & 0x01 ? 2131 : 2130),
            LoadStringFromID(flags & 0x02 ? 2131 : 2130)};
}
