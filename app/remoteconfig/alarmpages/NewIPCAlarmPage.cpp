/*
 * Lays out a column of lists and boxes and ties them to fields of a single record held by the page
 * base. The constructor creates, sizes and places the controls and asks the base for the record;
 * OnInitDlg then fills the lists, settles what is visible and hands each control to the binder
 * with its field. The page has no load or save code of its own: values pass between record and
 * controls through these bindings.
 */
#include "NewIPCAlarmPage.h"

#include "IpcAlarmRecord.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;

QLabel* ipcAlarmLabel(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(100, 23);
    return label;
}

// The lists line up over all rows because ipcAlarmLabel fixes the label's width: each list starts
// at 100 + 40 = 140 pixels.
QHBoxLayout* ipcAlarmRow(QLabel* label, QWidget* list)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label);
    row->addSpacing(40);
    row->addWidget(list);
    row->addStretch();
    return row;
}
} // namespace

NewIPCAlarmPage::NewIPCAlarmPage(QWidget* parent)
    : RecordPage(parent),
      list1989(new ComboBox(this)),
      list1990(new ComboBox(this)),
      list1478(new ComboBox(this)),
      box1476(new CheckBox(this)),
      box1473(new CheckBox(this)),
      recordBox(new CheckBox(this)),
      recordLabel(ipcAlarmLabel(this, 1470)),
      recordList(new ComboBox(this)),
      m_alarm(addRecords(ParamType::IpcAlarm, ParamRecords::fixed(RecordSize, 1))),
      m_label1990(ipcAlarmLabel(this, 1990))
{
    infoLabel->setText(LoadStringFromID(2));
    for (ComboBox* list : {list1989, list1990, list1478, recordList})
        list->setFixedSize(150, 23);
    box1476->setText(LoadStringFromID(1476));
    box1473->setText(LoadStringFromID(1473));
    recordBox->setText(LoadStringFromID(1937));

    // The heading stands where every page's does, so that stepping through
    // the alarm section does not move it.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(20);
    page->addLayout(ipcAlarmRow(ipcAlarmLabel(this, 1989), list1989));
    page->addSpacing(20);
    page->addLayout(ipcAlarmRow(m_label1990, list1990));
    page->addSpacing(20);
    page->addLayout(ipcAlarmRow(ipcAlarmLabel(this, 1478), list1478));
    for (QWidget* w : {box1476, box1473, recordBox}) {
        page->addSpacing(20);
        page->addWidget(w);
    }
    page->addSpacing(20);
    page->addLayout(ipcAlarmRow(recordLabel, recordList));
    page->addStretch();

    // A hidden label and list take no room, but the spacers around their row stay, so the rows of
    // 1989 and 1478 stand 20 + 20 = 40 pixels apart.
    m_label1990->hide();
    list1990->hide();
    recordBox->hide();
    connect(recordBox, &QCheckBox::stateChanged, this, [this] {
        recordLabel->setVisible(recordBox->isChecked());
        recordList->setVisible(recordBox->isChecked());
    });
}

void NewIPCAlarmPage::OnInitDlg()
{
    list1989->addItems({LoadStringFromID(7), LoadStringFromID(8), LoadStringFromID(1492)});
    list1990->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    const QStringList delays{LoadStringFromID(1505), LoadStringFromID(1507), LoadStringFromID(1508),
                             LoadStringFromID(1509)};
    list1478->addItems(delays);
    recordList->addItems(delays);
    // stateChanged fires only on a change, so a box that starts clear never runs the handler; the
    // label and list must be hidden here by hand.
    recordLabel->hide();
    recordList->hide();
    recordBox->setVisible(ipcInfo != 0);

    using namespace IpcAlarmRecord;
    binder().choice(list1989, F::item(m_alarm, List1989));
    binder().check(box1473, F::item(m_alarm, Box1473));
    binder().choice(list1478, F::item(m_alarm, List1478));
    binder().choice(recordList, F::item(m_alarm, RecordList));
    binder().check(box1476, F::item(m_alarm, Box1476));
    // Bound although the list stays hidden, so that its byte takes the same path as the visible
    // fields.
    binder().choice(list1990, F::item(m_alarm, List1990));
    binder().check(recordBox, F::item(m_alarm, RecordBox));
}
