#include "InFoPage.h"

#include "DeviceInfoRows.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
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

// A NUL-terminated field of the record, never read past its width.
QString fieldText(const QByteArray& record, int offset, int width)
{
    const QByteArray bytes = record.mid(offset, width);
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

} // namespace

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
    page->addLayout(m_form);
    page->addStretch();

    // The binding table, in row order. Nothing is stored: the page only reads.
    const auto none = [](QByteArray&) {};
    binder().custom(F::block(m_info, 40, 4),
                    [this](const QByteArray& r) { m_fields[1]->setText(DeviceInfoRows::deviceNumber(qint32(RecordBytes::u32(r, 40)))); },
                    none);
    binder().text(m_fields[2], F::block(m_info, 4, 36));
    binder().text(m_fields[3], F::block(m_info, 45, 36));
    binder().text(m_fields[4], F::block(m_info, 153, 36));
    binder().text(m_fields[5], F::block(m_info, 117, 36));
    binder().text(m_fields[6], F::block(m_info, 189, 36));
    binder().text(m_fields[7], F::block(m_info, 225, 19));
    binder().text(m_fields[8], F::block(m_info, 81, 36));
    binder().text(m_fields[9], F::block(m_info, 256, 36));
    binder().text(m_fields[10], F::block(m_info, 292, 48));
    binder().custom(F::block(m_info, 44),
                    [this](const QByteArray& r) { m_fields[11]->setText(LoadStringFromID(RecordBytes::u8(r, 44) ? 1484 : 1483)); },
                    none);
    binder().number(m_fields[12], F::block(m_info, 248, 4));
    binder().number(m_fields[13], F::block(m_info, 252, 4));
    binder().number(m_fields[14], F::block(m_info, 244, 4));
    binder().custom(F::block(m_info, 340, RecordSize - 340), [this](const QByteArray& r) { showRow15(r); }, none);
}

void InFoPage::OnInitDlg()
{
    DeviceInfoRows::Input in;
    const RemoteDeviceFacts f = facts();
    in.tivok = f.editions.tivok;
    in.qelu = f.editions.qelu;
    if (const TQAppSettings* s = Model_ServiceLocator::getSettings())
        in.simplifiedChinese = s->languageCurrent.value() == kSimplifiedChinese;
    in.capability = f.capability;
    in.variant = analysisVariant;
    for (int row : DeviceInfoRows::removed(in))
        removeRow(row);
}

bool InFoPage::rowShown(int row) const
{
    return row >= 1 && row <= DeviceInfoRows::RowCount && !m_removed[row];
}

void InFoPage::removeRow(int row)
{
    if (m_removed[row])
        return;
    m_removed[row] = true;
    // The layout hands its items over with the row; the widgets stay the
    // page's children, hidden.
    const QFormLayout::TakeRowResult taken = m_form->takeRow(m_fields[row]);
    delete taken.labelItem;
    delete taken.fieldItem;
    m_labels[row]->hide();
    m_fields[row]->hide();
}

void InFoPage::showRow15(const QByteArray& record)
{
    if (m_removed[15])
        return;
    const QString text = fieldText(record, 340, RecordSize - 340);
    if (DeviceInfoRows::row15Passes(text))
        m_fields[15]->setText(text);
    else
        removeRow(15);
}
