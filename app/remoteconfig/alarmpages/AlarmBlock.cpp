/*
 * Builds the alarm block page and ties its controls to single bytes of one record. The constructor
 * registers the record, lays out the controls and connects the record box to the row below it;
 * OnInitDlg() then fills the list, sets the starting visibility and binds each control to its
 * field. From there the values travel through the binder, and this code reads or writes no record
 * bytes itself.
 */
#include "AlarmBlock.h"

#include "AlarmBlockRecord.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;
} // namespace

AlarmBlock::AlarmBlock(QWidget* parent)
    : RecordPage(parent),
      box1935(new CheckBox(this)),
      box1936(new CheckBox(this)),
      box1473(new CheckBox(this)),
      recordBox(new CheckBox(this)),
      recordLabel(new QLabel(LoadStringFromID(1470), this)),
      recordList(new ComboBox(this)),
      m_block(addRecords(ParamType::AlarmBlock, ParamRecords::blockOnly(RecordSize)))
{
    // The camera answers the block it is sent: the record as last read.
    m_block.setRequest(ParamRecords::Request::OwnBlock);
    infoLabel->setText(LoadStringFromID(1934));
    box1935->setText(LoadStringFromID(1935));
    box1936->setText(LoadStringFromID(1936));
    box1473->setText(LoadStringFromID(1473));
    recordBox->setText(LoadStringFromID(1937));
    recordLabel->setFixedSize(100, 23);
    recordList->setFixedSize(150, 23);

    auto* recordRow = new QHBoxLayout;
    recordRow->setContentsMargins(0, 0, 0, 0);
    recordRow->setSpacing(0);
    recordRow->addSpacing(10);
    recordRow->addWidget(recordLabel);
    recordRow->addSpacing(10);
    recordRow->addWidget(recordList);
    recordRow->addStretch();
    // The heading stands where every page's does, so that stepping through
    // the alarm section does not move it.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    for (QWidget* w : {box1935, box1936, box1473, recordBox}) {
        page->addSpacing(10);
        page->addWidget(w);
    }
    page->addSpacing(10);
    page->addLayout(recordRow);
    page->addStretch();

    // The label and list follow the record box however it changes, by a click or when a value is
    // set from code. Connecting here, ahead of the bindings made in OnInitDlg(), means no later
    // change of the box is missed.
    connect(recordBox, &QCheckBox::stateChanged, this, [this] {
        recordLabel->setVisible(recordBox->isChecked());
        recordList->setVisible(recordBox->isChecked());
    });
}

void AlarmBlock::OnInitDlg()
{
    recordList->addItems({LoadStringFromID(1505), LoadStringFromID(1507), LoadStringFromID(1508), LoadStringFromID(1509)});
    // The row has to start hidden: stateChanged fires only on a change, so a box that is unchecked
    // and stays unchecked would never hide it.
    recordLabel->hide();
    recordList->hide();
    if (ipcInfo == 0) {
        box1473->hide();
        recordBox->hide();
    }
    using namespace AlarmBlockRecord;
    binder().check(box1935, F::block(m_block, Box1935));
    binder().check(box1936, F::block(m_block, Box1936));
    binder().choice(recordList, F::block(m_block, RecordList));
    binder().check(recordBox, F::block(m_block, RecordBox));
    binder().check(box1473, F::block(m_block, Box1473));
}
