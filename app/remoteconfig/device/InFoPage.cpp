/*
 * Builds fifteen read-only pairs of label and field over one device record, then takes away the
 * rows that do not apply to the connected device. The constructor creates the rows and binds each
 * field to its part of the record, so one row number indexes the labels, the fields and the
 * removed flags alike. OnInitDlg drops rows by edition, language and device facts; recordsShown
 * may drop row 15 later, once its text is known. Both go through removeRow, and no code here puts
 * a row back.
 */
#include "InFoPage.h"

#include "DeviceInfoRecord.h"
#include "DeviceInfoRows.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <ShownTextCodec.h>
#include <TQAppSettings.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;

// The label text of rows 1 to 15.
constexpr int kLabels[DeviceInfoRows::RowCount + 1] = {0,   216, 215, 204, 218, 219, 217, 207,
                                                       208, 209, 210, 211, 212, 213, 214, 220};
// The program's language value for Simplified Chinese.
constexpr unsigned kSimplifiedChinese = 2;

} // namespace

// The three vectors hold one entry more than there are rows, so that row numbers from 1 index them
// directly; entry 0 stays null or false.
InFoPage::InFoPage(QWidget* parent)
    : RecordPage(parent),
      m_info(addRecords(ParamType::DeviceInfo, ParamRecords::blockOnly(RecordSize))),
      m_form(new QFormLayout),
      m_labels(DeviceInfoRows::RowCount + 1, nullptr),
      m_fields(DeviceInfoRows::RowCount + 1, nullptr),
      m_removed(DeviceInfoRows::RowCount + 1, false)
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(203));
    m_info.setWritten(false);

    m_form->setContentsMargins(8, 8, 8, 8);
    m_form->setHorizontalSpacing(5);
    m_form->setVerticalSpacing(15);
    // Starts at 1 because kLabels[0] is only a filler: row 1 takes text 216, row 15 text 220.
    for (int row = 1; row <= DeviceInfoRows::RowCount; ++row) {
        auto* label = new QLabel(LoadStringFromID(kLabels[row]), this);
        label->setFixedSize(150, 23);
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setFixedSize(180, 23);
        m_labels[row] = label;
        m_fields[row] = field;
        m_form->addRow(label, field);
    }
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(15);
    // m_form was created without a parent; adding it here hands it to the page's layout, which
    // then owns it.
    page->addLayout(m_form);
    page->addStretch();

    // The binding table, in row order. Nothing is stored: the page only reads.
    using namespace DeviceInfoRecord;
    // The stored value arrives unsigned and is turned to signed before it is formatted, so
    // 0xFFFFFFFF reaches deviceNumber as -1.
    binder().bind(std::make_shared<ShownTextCodec>(
                      m_fields[1], [](quint32 v) { return DeviceInfoRows::deviceNumber(qint32(v)); }),
                  F::block(m_info, Row1));
    binder().text(m_fields[2], F::block(m_info, Row2));
    binder().text(m_fields[3], F::block(m_info, Row3));
    binder().text(m_fields[4], F::block(m_info, Row4));
    binder().text(m_fields[5], F::block(m_info, Row5));
    binder().text(m_fields[6], F::block(m_info, Row6));
    binder().text(m_fields[7], F::block(m_info, Row7));
    binder().text(m_fields[8], F::block(m_info, Row8));
    binder().text(m_fields[9], F::block(m_info, Row9));
    binder().text(m_fields[10], F::block(m_info, Row10));
    // Any nonzero value shows text 1484, not just 1.
    binder().bind(std::make_shared<ShownTextCodec>(
                      m_fields[11], [](quint32 v) { return LoadStringFromID(v ? 1484 : 1483); }),
                  F::block(m_info, Row11));
    binder().number(m_fields[12], F::block(m_info, Row12));
    binder().number(m_fields[13], F::block(m_info, Row13));
    binder().number(m_fields[14], F::block(m_info, Row14));
    // Row 15's filter runs once its text is shown (recordsShown).
    binder().bind(std::make_shared<ShownTextCodec>(m_fields[15]), F::block(m_info, Row15));
}

void InFoPage::OnInitDlg()
{
    DeviceInfoRows::Input in;
    const RemoteDeviceFacts f = facts();
    in.tivok = f.editions.tivok;
    in.qelu = f.editions.qelu;
    // With no settings object the language flag keeps the default that Input gives it.
    if (const TQAppSettings* s = Model_ServiceLocator::getSettings())
        in.simplifiedChinese = s->languageCurrent.value() == kSimplifiedChinese;
    in.capability = f.capability;
    in.variant = analysisVariant;
    for (int row : DeviceInfoRows::removed(in))
        removeRow(row);
}

// The range is tested before the vector is indexed, so 0 or 16 answers false instead of reading a
// wrong entry.
bool InFoPage::rowShown(int row) const
{
    return row >= 1 && row <= DeviceInfoRows::RowCount && !m_removed[row];
}

void InFoPage::removeRow(int row)
{
    // A row already removed has left the layout, so takeRow would no longer find its field;
    // repeated calls stop here.
    if (m_removed[row])
        return;
    m_removed[row] = true;
    // The layout hands its items over with the row; the widgets stay the
    // page's children, hidden.
    const QFormLayout::TakeRowResult taken = m_form->takeRow(m_fields[row]);
    // takeRow leaves the two layout items to the caller. Deleting them does not delete the
    // widgets, so label() and field() still return valid pointers.
    delete taken.labelItem;
    delete taken.fieldItem;
    // Without the layout the widgets would stay where they were last placed, over the rows that
    // move up.
    m_labels[row]->hide();
    m_fields[row]->hide();
}

void InFoPage::recordsShown()
{
    // A text the filter refuses takes the row away for good.
    if (!m_removed[15] && !DeviceInfoRows::row15Passes(m_fields[15]->text()))
        removeRow(15);
}
