/*
 * Builds the form for one channel's serial and PTZ settings, binds its controls to fields of that
 * channel's record and leaves loading, showing and writing to the base page. The constructor lays
 * out the controls and registers the record list; OnInitDlg then fills the choices, binds them,
 * connects the signals and builds the channel rows, in that order. When a record is shown,
 * recordsShown decides which controls can be used. Before a save the shown controls go back into
 * their record, so that the address check works on what the operator sees.
 */
#include "PIZPage.h"

#include "PizRules.h"

#include <CXmlLanguage.h>
#include <TqComboBox.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;
constexpr int kPizFieldWidth = 160;
constexpr int kPizRowHeight = 23;

QLabel* pizLabel(int text, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setMinimumSize(150, kPizRowHeight);
    return l;
}

} // namespace

PIZPage::PIZPage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      protocol(new ComboBox(this)),
      baudRate(new ComboBox(this)),
      dataBits(new ComboBox(this)),
      stopBits(new ComboBox(this)),
      parity(new ComboBox(this)),
      switchOn(new ComboBox(this)),
      address(new ComboBox(this)),
      signalType(new ComboBox(this)),
      m_signalLabel(pizLabel(1837, this)),
      m_records(addRecords(ParamType::Ptz, ParamRecords::list(PizRules::RecordSize)))
{
    infoLabel->setText(LoadStringFromID(372));
    const QVector<QComboBox*> fields{protocol, baudRate, dataBits, stopBits, parity, switchOn, address};
    for (QComboBox* c : fields)
        c->setFixedSize(kPizFieldWidth, kPizRowHeight);
    channels->setFixedSize(kPizFieldWidth, kPizRowHeight);
    signalType->setFixedSize(kPizFieldWidth, kPizRowHeight);
    copyButton->setFixedSize(kPizFieldWidth, kPizRowHeight);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    auto* channelRow = new QHBoxLayout;
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->addWidget(channels);
    channelRow->addSpacing(20);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();
    form->addRow(pizLabel(1489, this), channelRow);
    // Paired by index with the fields above, so both lists must keep one order: fields[0], the
    // protocol, gets text 373 and fields[6], the address, gets 379.
    const int labels[] = {373, 374, 375, 376, 377, 378, 379};
    for (int i = 0; i < fields.size(); ++i) {
        m_fieldLabels.append(pizLabel(labels[i], this));
        form->addRow(m_fieldLabels.back(), fields[i]);
    }
    form->addRow(m_signalLabel, signalType);

    auto* indent = new QHBoxLayout;
    indent->addSpacing(48);
    indent->addLayout(form);
    indent->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(indent);
    page->addStretch();

    ChannelRows::Options options;
    options.firstInSet = true;
    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, options);
}

void PIZPage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    for (const PizRules::ProtocolItem& p : PizRules::protocols(f, LoadStringFromID(380), LoadStringFromID(381)))
        protocol->addItem(p.name, p.code);
    // These entries carry no data, unlike those of the protocol and the address, so their position
    // is all that tells them apart: a text inserted or moved here changes which one a stored value
    // stands for.
    for (int t : {382, 383, 384, 385})
        baudRate->addItem(LoadStringFromID(t));
    for (int t : {391, 390, 389, 388})
        dataBits->addItem(LoadStringFromID(t));
    for (int t : {386, 387})
        stopBits->addItem(LoadStringFromID(t));
    for (int t : {392, 393, 394, 395, 396})
        parity->addItem(LoadStringFromID(t));
    switchOn->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    for (int a = 1; a <= 255; ++a)
        address->addItem(QString::number(a), a);
    signalType->addItems({LoadStringFromID(1838), LoadStringFromID(1839)});
    // The flag also decides whether the signal type is bound below; where it is hidden it stays
    // unbound, and this page leaves its bits in the record alone.
    m_signalShown = f.classNibble == DeviceKind::IpChannelRecorder;
    m_signalLabel->setVisible(m_signalShown);
    signalType->setVisible(m_signalShown);

    using namespace PizRecord;
    binder().choiceData(protocol, F::item(m_records, Protocol)).copied();
    binder().choice(baudRate, F::item(m_records, BaudRate)).copied();
    binder().choice(dataBits, F::item(m_records, DataBits)).copied();
    binder().choice(stopBits, F::item(m_records, StopBits)).copied();
    binder().choice(parity, F::item(m_records, Parity)).copied();
    binder().choice(switchOn, F::item(m_records, Switch)).copied();
    // Each entry's data is its address: one outside 1 to 255 shows no entry
    // and goes back as it came.
    binder().choiceData(address, F::item(m_records, Address));
    if (m_signalShown)
        binder().choice(signalType, F::item(m_records, SignalType));

    // Connected after the lists are filled, as adding the first entry already changes the current
    // index and would run the slot early.
    connect(signalType, qOverload<int>(&QComboBox::currentIndexChanged), this, &PIZPage::doSignalTypeChanged);
    connect(copyButton, &QPushButton::clicked, this, &PIZPage::copyWindows);
    rebuildChannelRows();
}

QVector<ChannelRow> PIZPage::channelRows() const
{
    return PizRules::rows(facts(), channelInput());
}

void PIZPage::doSignalTypeChanged()
{
    // The serial settings apply to the first signal type only; a channel
    // without a record keeps its controls disabled.
    if (!m_signalShown || !m_records.holds(shownChannel()))
        return;
    // Index 0 is the serial type. An index of -1, no entry selected, counts as serial too, so the
    // fields stay usable; index 1 disables them.
    const bool serial = signalType->currentIndex() <= 0;
    for (QLabel* l : m_fieldLabels)
        l->setEnabled(serial);
    for (QComboBox* c : {protocol, baudRate, dataBits, stopBits, parity, switchOn, address})
        c->setEnabled(serial);
}

void PIZPage::recordsShown()
{
    const bool held = m_records.holds(shownChannel());
    copyButton->setEnabled(held);
    // The labels follow the record first and the signal type second. In the other order a channel
    // set to the second signal type would get its labels enabled again.
    for (QLabel* l : m_fieldLabels)
        l->setEnabled(held);
    doSignalTypeChanged();
}

void PIZPage::copyWindows()
{
    if (channelCount == 0 || !m_records.holds(shownChannel()))
        return;
    openCopy(copyButton, PageCopy::Corner::BottomLeft, -1, true);
}

PageResult PIZPage::checkBeforeSave()
{
    // The check reads the records and not the controls: without this step an address just changed
    // on the shown channel would be missed.
    storeShown();
    if (!PizRules::duplicateAddress(m_records.items()))
        return PageResult::Done;
    questions().tell(LoadStringFromID(397), LoadStringFromID(1631));
    // The device's records replace every edit not saved.
    startQuery([](PageResult) {});
    return PageResult::Stopped;
}
