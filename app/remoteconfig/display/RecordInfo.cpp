/*
 * Sets up a read-only table by handing StatusTablePage a list of columns, each made of the record
 * fields it needs and a function that turns them into text; the base gets the list in the
 * constructor and again in cells.
 */
#include "RecordInfo.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QTableWidget>

RecordInfo::RecordInfo(QWidget* parent) : StatusTablePage(parent, ParamType::RecordInfo, RecordSize, columns())
{
    infoLabel->setText(LoadStringFromID(2128));
}

void RecordInfo::OnInitDlg()
{
    // Six captions for the five entries of columns(): the first heads the channel column, the
    // others follow the order of columns() and must be moved with it.
    table->setHorizontalHeaderLabels({LoadStringFromID(1489), LoadStringFromID(2129),
                                      LoadStringFromID(1275).remove(QLatin1Char(':')), LoadStringFromID(706),
                                      LoadStringFromID(319), LoadStringFromID(317)});
    table->setColumnWidth(2, 150);
}

StatusTablePage::Columns RecordInfo::columns()
{
    namespace R = RecordInfoRecord;
    const auto number = [](const FieldBytes& f, int, int) { return QString::number(f.value()); };
    return {
        {{R::Recording}, [](const FieldBytes& f, int, int) { return LoadStringFromID(f.value() ? 1494 : 1493); }},
        {{R::Compound},
         [](const FieldBytes& f, int, int) {
             return f.value() ? QStringLiteral("Compound Stream") : LoadStringFromID(623);
         }},
        {{R::FrameRate}, number},
        {{R::BitRate}, number},
        {{R::Width, R::Height},
         [](const FieldBytes& f, int, int) {
             return QStringLiteral("%1 x %2").arg(f.value(R::Width)).arg(f.value(R::Height));
         }},
    };
}

QStringList RecordInfo::cells(int channel, int analog, const QByteArray& record)
{
    return StatusTablePage::cells(columns(), channel, analog, record);
}
