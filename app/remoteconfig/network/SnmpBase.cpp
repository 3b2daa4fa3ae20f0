/*
 * Lays out the SNMP form row by row, binds its controls to one record block, and shows or hides
 * rows as the check boxes change. The two version boxes drive versionChanged(), which governs the
 * agent rows and the trap box; the trap box in turn drives the four rows below it. Because the
 * slots hang on stateChanged, a box set from code moves the rows just as a click does.
 */
#include "SnmpBase.h"

#include "AddressText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SnmpBase::SnmpBase(QWidget* parent)
    : RecordPage(parent),
      v1(new CheckBox(this)),
      v2c(new CheckBox(this)),
      trap(new CheckBox(this)),
      agent1(new LineEdit(this, 1000)),
      agent2(new LineEdit(this, 1000)),
      trapText(new LineEdit(this, 1000)),
      trapAddress(new LineEdit(this, 1000)),
      option1(new CheckBox(this)),
      option2(new CheckBox(this)),
      m_snmp(addRecords(ParamType::Snmp, ParamRecords::blockOnly(RecordSize)))
{
    m_snmp.setRequest(ParamRecords::emptyRecord(RecordSize));
    infoLabel->setText(LoadStringFromID(1944));
    v1->setText(LoadStringFromID(1945));
    v2c->setText(LoadStringFromID(1946));
    trap->setText(LoadStringFromID(1947));
    option1->setText(LoadStringFromID(1494));
    option2->setText(LoadStringFromID(1494));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(0);
    // Label 0 makes a row of the control alone, at its natural size. Other rows enter their label
    // in m_labels, where showRow() finds it to hide both together.
    auto add = [this, page](QWidget* control, int label) {
        page->addSpacing(10);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addSpacing(10);
        if (label) {
            QLabel* l = NetPageKit::label(this, label, 125, 23);
            m_labels.insert(control, l);
            row->addWidget(l);
            row->addSpacing(10);
            control->setFixedSize(200, 23);
        }
        row->addWidget(control);
        row->addStretch();
        page->addLayout(row);
    };
    page->addSpacing(10);
    page->addWidget(infoLabel);
    add(v1, 0);
    add(v2c, 0);
    add(agent1, 1948);
    add(agent2, 1949);
    add(trap, 0);
    add(trapText, 1950);
    add(trapAddress, 1951);
    add(option1, 1952);
    add(option2, 1953);
    page->addStretch();
    // Must come after the rows are added: the label's text is read back from m_labels, which would
    // yield a null pointer before that.
    m_typed.address(trapAddress, m_labels.value(trapAddress)->text());

    using F = RecordBinder;
    namespace R = SnmpRecord;
    // The list order gives the bits: v1 is bit 0 and v2c bit 1, so both checked make 3.
    binder().mask({v1, v2c}, F::block(m_snmp, R::Versions));
    NetPageKit::text(binder(), agent1, F::block(m_snmp, R::Agent1));
    NetPageKit::text(binder(), agent2, F::block(m_snmp, R::Agent2));
    binder().check(trap, F::block(m_snmp, R::TrapOn));
    NetPageKit::text(binder(), trapText, F::block(m_snmp, R::TrapText));
    AddressText::bind(binder(), trapAddress, F::block(m_snmp, R::TrapAddress), AddressText::Form::Padded);
    binder().check(option1, F::block(m_snmp, R::TrapOption1));
    binder().check(option2, F::block(m_snmp, R::TrapOption2));

    connect(v1, &QCheckBox::stateChanged, this, &SnmpBase::OnSNMPV1Clicked);
    connect(v2c, &QCheckBox::stateChanged, this, &SnmpBase::OnSNMPV2CClicked);
    connect(trap, &QCheckBox::stateChanged, this, &SnmpBase::OnSNMPTrapClicked);
}

void SnmpBase::OnInitDlg()
{
    v1->setChecked(false);
    v2c->setChecked(false);
    // Unchecking a box that is already clear emits no signal, so the row updates are called
    // directly here and below; otherwise a fresh page would start with its dependent rows showing.
    versionChanged();
    trap->setChecked(false);
    OnSNMPTrapClicked();
}

void SnmpBase::showRow(QWidget* control, bool shown)
{
    control->setVisible(shown);
    // The trap box has no label of its own, so the lookup gives null for it.
    if (QLabel* l = m_labels.value(control))
        l->setVisible(shown);
}

void SnmpBase::versionChanged()
{
    const bool any = v1->isChecked() || v2c->isChecked();
    showRow(agent1, any);
    showRow(agent2, any);
    showRow(trap, any);
    // With no version on the agent sends no traps either.
    if (!any)
        trap->setChecked(false);
}

void SnmpBase::OnSNMPV1Clicked()
{
    // One version going off changes nothing while the other is on. With both checked, clearing v1
    // stops here; clearing v2c next reaches versionChanged() and hides the rows.
    if (!v1->isChecked() && v2c->isChecked())
        return;
    versionChanged();
}

void SnmpBase::OnSNMPV2CClicked()
{
    if (!v2c->isChecked() && v1->isChecked())
        return;
    versionChanged();
}

void SnmpBase::OnSNMPTrapClicked()
{
    const bool on = trap->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(trapText), static_cast<QWidget*>(trapAddress),
                       static_cast<QWidget*>(option1), static_cast<QWidget*>(option2)})
        showRow(w, on);
}

PageResult SnmpBase::checkBeforeSave()
{
    // The trap address is the one field registered with m_typed, so it alone can refuse a Save
    // here.
    return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done;
}
