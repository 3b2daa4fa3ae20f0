#include "RecordInfo.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QTableWidget>

RecordInfo::RecordInfo(QWidget* parent) : StatusTablePage(parent, ParamType::RecordInfo, RecordSize, 6, &cells)
{
    infoLabel->setText(LoadStringFromID(2128));
}

void RecordInfo::OnInitDlg()
{
    table->setHorizontalHeaderLabels({LoadStringFromID(1489), LoadStringFromID(2129),
                                      LoadStringFromID(1275).remove(QLatin1Char(':')), LoadStringFromID(706),
                                      LoadStringFromID(319), LoadStringFromID(317)});
    table->setColumnWidth(2, 150);
}

QStringList RecordInfo::cells(int, int, const QByteArray& r)
{
    namespace R = RecordInfoRecord;
    return {LoadStringFromID(RecordBytes::u8(r, R::Recording) ? 1494 : 1493),
            RecordBytes::u8(r, R::Compound) ? QStringLiteral("Compound Stream") : LoadStringFromID(623),
            QString::number(RecordBytes::u8(r, R::FrameRate)), QString::number(RecordBytes::u32(r, R::BitRate)),
            QStringLiteral("%1 x %2").arg(RecordBytes::u16(r, R::Width)).arg(RecordBytes::u16(r, R::Height))};
}
