/*
 * Builds a form for one search entry and copies its edited values back. CreateWidget makes the
 * fields and their validators, InitText fills them from the entry, and nothing reaches the entry
 * until Modify has checked the three addresses and stores all values together. The entry is held
 * by pointer and not deleted here, so it has to outlive the dialog's use of it; with a null entry
 * the fields stay blank and Modify does nothing.
 */
#include "widget_device_modify.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The device's request fields hold 10 bytes of user name and 14 of
// password: longer input is refused while it is typed, never cut unseen.
class Utf8LengthValidator : public QValidator
{
public:
    Utf8LengthValidator(int maxBytes, QObject* parent)
        : QValidator(parent), m_max(maxBytes)
    {
    }
    State validate(QString& input, int&) const override
    {
        // Counts UTF-8 bytes, not characters: with a limit of 10, ten ASCII letters fit, but only
        // five letters of two bytes each.
        return input.toUtf8().size() <= m_max ? Acceptable : Invalid;
    }

private:
    int m_max;
};

// 0 to 65535, refused as typed: QIntValidator lets 70000 stand as
// "intermediate", and the request's 16 bits would keep only 4464 of it.
class PortValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Intermediate lets the field be cleared on the way to a new number; Invalid would refuse
        // deleting the last digit.
        if (input.isEmpty())
            return Intermediate;
        bool ok = false;
        const uint value = input.toUInt(&ok);
        // toUInt alone would take a leading blank or plus sign; the digit test refuses " 80" and
        // "+80".
        const bool digits = std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        return ok && digits && value <= 65535 ? Acceptable : Invalid;
    }
};

} // namespace

widget_device_modify::widget_device_modify(QWidget* parent, DevinceInfo* entry)
    : Widget_DialogBase(parent), m_entry(entry)
{
    // The fields must exist before InitText writes to them, and the buttons before they are
    // connected.
    CreateWidget();
    InitText();
    connect(m_btnModify, &QPushButton::clicked, this, &widget_device_modify::Modify);
    connect(m_btnCancel, &QPushButton::clicked, this, &widget_device_modify::cancel);
}

bool widget_device_modify::isValidAddress(const QString& text)
{
    static const QRegularExpression address(QRegularExpression::anchoredPattern(
        QStringLiteral("(0*([0-9]{1,2}|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}"
                       "0*([0-9]{1,2}|1[0-9]{2}|2[0-4][0-9]|25[0-5])")));
    return address.match(text).hasMatch();
}

void widget_device_modify::CreateWidget()
{
    resize(288, 341);
    setMinimumSize(288, 341);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_4"));
    auto* form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(20);
    form->setContentsMargins(-1, 5, -1, -1);
    const char* labelNames[] = {"m_LabelIP",   "m_LabelGateWay", "m_LableNetMask", "m_LabelWebPort",
                                "m_LabelMediaPort", "m_LabelName", "m_LabelPwd"};
    const char* fieldNames[] = {"m_EditIP",   "m_EditGateWay", "m_EditNetMask", "m_EditWebPort",
                                "m_EditMediaPort", "m_EditName", "m_EditPwd"};
    // The row order is shared by the two name arrays, the member assignments below and the text
    // IDs in InitText; a new row has to go in at the same place in all of them, and the count of 7
    // has to grow with it.
    QLineEdit* fields[7];
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QLatin1String(labelNames[i]));
        fields[i] = new QLineEdit(this);
        fields[i]->setObjectName(QLatin1String(fieldNames[i]));
        form->addRow(m_labels[i], fields[i]);
    }
    m_EditIP = fields[0];
    m_EditGateWay = fields[1];
    m_EditNetMask = fields[2];
    m_EditWebPort = fields[3];
    m_EditMediaPort = fields[4];
    m_EditName = fields[5];
    m_EditPwd = fields[6];
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addStretch();
    m_btnModify = new QPushButton(this);
    m_btnModify->setObjectName(QStringLiteral("m_btnModify"));
    m_btnModify->setMinimumSize(80, 20);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setMinimumSize(80, 20);
    buttons->addWidget(m_btnModify);
    buttons->addWidget(m_btnCancel);
    column->addLayout(buttons);

    // A port outside 0..65535 would otherwise lose its high bits unseen.
    m_EditWebPort->setValidator(new PortValidator(this));
    m_EditMediaPort->setValidator(new PortValidator(this));
    m_EditName->setValidator(new Utf8LengthValidator(DevinceInfo::UserBytes, this));
    m_EditPwd->setValidator(new Utf8LengthValidator(DevinceInfo::PasswordBytes, this));
}

void widget_device_modify::InitText()
{
    const int texts[] = {948, 357, 356, 354, 353, 950, 951};
    for (int i = 0; i < 7; ++i)
        m_labels[i]->setText(LoadStringFromID(texts[i]));
    m_btnModify->setText(LoadStringFromID(1628));
    m_btnCancel->setText(LoadStringFromID(1496));
    if (!m_entry)
        return;
    m_EditIP->setText(m_entry->address);
    m_EditGateWay->setText(m_entry->gateway);
    m_EditNetMask->setText(m_entry->netmask);
    m_EditGateWay->setEnabled(false);
    m_EditNetMask->setEnabled(false);
    m_EditWebPort->setText(m_entry->webPort);
    m_EditMediaPort->setText(QString::number(m_entry->mediaPort));
    // The login is typed afresh each time; whatever user and password the entry holds is not
    // shown.
    m_EditName->clear();
    m_EditPwd->clear();
    m_EditPwd->setEchoMode(QLineEdit::Password);
    // Mode 2 is the only one that leaves the address open to editing.
    if (m_entry->mode != 2)
        m_EditIP->setEnabled(false);
}

void widget_device_modify::Modify()
{
    if (!m_entry)
        return;
    // All three are checked before any is stored: a changed address kept
    // after a refused gateway would no longer match what the device says.
    const struct {
        QLineEdit* edit;
        int text;
    } checks[] = {{m_EditIP, 1779}, {m_EditGateWay, 1780}, {m_EditNetMask, 1781}};
    for (const auto& c : checks) {
        if (!isValidAddress(c.edit->text())) {
            Msg() << LoadStringFromID(c.text);
            return;
        }
    }
    m_entry->address = m_EditIP->text();
    m_entry->gateway = m_EditGateWay->text();
    m_entry->netmask = m_EditNetMask->text();
    m_entry->webPort = m_EditWebPort->text();
    // An empty field gives 0; typed input is held to 65535 by the validator, so the cast drops no
    // bits of it.
    m_entry->mediaPort = quint16(m_EditMediaPort->text().toUInt());
    m_entry->user = m_EditName->text();
    m_entry->password = m_EditPwd->text();
    emit ModifyClicked(m_entry);
}

void widget_device_modify::cancel()
{
    // There is nothing to undo: edits live in the fields until Modify stores them.
    emit doneRequest(ResultCancel, nullptr);
}
