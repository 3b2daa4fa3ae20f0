/*
 * Shows one network record and takes edits to it. The constructor lays out sixteen label and
 * control rows; OnInitDlg then works out from the login reply and the edition which modes and rows
 * apply, and binds the controls to the record's fields. A change of mode, and each fill from the
 * record, goes through doChannelComboBoxMode, which asks NetworkRules what to show and lock. Rows
 * are known by their NetworkRules number throughout, so labels, controls and tables must keep the
 * same order. A save first passes checkBeforeSave.
 */
#include "NetworkPage.h"

#include "AddressText.h"
#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;

// Text numbers by row. 358 and 359 stand twice because the PPPoE rows 3 and 4 and the dial-up rows
// 7 and 8 share their captions.
const int kNetworkLabels[NetworkRules::Rows] = {353, 354, 366, 358, 359, 364, 365, 358,
                                                359, 355, 356, 357, 360, 361, 362, 363};
} // namespace

NetworkPage::NetworkPage(QWidget* parent)
    : RecordPage(parent),
      modeList(new ComboBox(this)),
      mediaPort(new LineEdit(this, 1000)),
      webPort(new LineEdit(this, 1000)),
      extraNumber(new LineEdit(this, 1000)),
      pppoeUser(new LineEdit(this, 32)),
      pppoePassword(new LineEdit(this, 32)),
      dialString1(new LineEdit(this, 32)),
      dialString2(new LineEdit(this, 32)),
      dialUser(new LineEdit(this, 32)),
      dialPassword(new LineEdit(this, 32)),
      address(new LineEdit(this, 1000)),
      mask(new LineEdit(this, 1000)),
      gateway(new LineEdit(this, 1000)),
      dns1(new LineEdit(this, 1000)),
      dns2(new LineEdit(this, 1000)),
      switch1(new ComboBox(this)),
      switch2(new ComboBox(this)),
      m_network(addRecords(ParamType::Network, ParamRecords::blockOnly(RecordSize)))
{
    infoLabel->setText(LoadStringFromID(351));
    // The place in this list is the row number, so a control moved here would be shown, hidden and
    // locked by another row's rules. Rows 10 to 13 must stay LineEdits: OnInitDlg casts them
    // without a check.
    m_controls = {mediaPort, webPort, extraNumber, pppoeUser, pppoePassword, dialString1, dialString2, dialUser,
                  dialPassword, address, mask, gateway, dns1, dns2, switch1, switch2};
    const bool brelvane = facts().editions.brelvane;
    for (int r = 0; r < NetworkRules::Rows; ++r) {
        m_labels[size_t(r)] = NetPageKit::label(this, kNetworkLabels[r]);
        m_controls[size_t(r)]->setFixedSize(180, 23);
    }
    // Has to come after the loop that creates the labels. OnInitDlg reads the field names for the
    // port limits from these labels, so they follow this wording too.
    if (brelvane) {
        m_labels[0]->setText(QStringLiteral("Media Port"));
        m_labels[1]->setText(QStringLiteral("Web port"));
    }
    modeList->setFixedSize(180, 23);
    mediaPort->setText(QStringLiteral("9000"));
    webPort->setText(QStringLiteral("80"));
    extraNumber->setText(QStringLiteral("0"));
    pppoePassword->setEchoMode(QLineEdit::Password);
    dialPassword->setEchoMode(QLineEdit::Password);
    // No validator takes a key back: what was typed stands until Save
    // refuses it (checkBeforeSave).
    for (LineEdit* a : {address, mask, gateway, dns1, dns2})
        a->setText(QStringLiteral("0.0.0.0"));

    auto grid = [](int hspace) {
        auto* g = new QGridLayout;
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(hspace);
        g->setVerticalSpacing(8);
        return g;
    };
    QGridLayout* modeGrid = grid(25);
    modeGrid->addWidget(NetPageKit::label(this, 352), 0, 0);
    modeGrid->addWidget(modeList, 0, 1);
    QGridLayout* rowsGrid = grid(22);
    for (int r = 0; r < 14; ++r) {
        rowsGrid->addWidget(m_labels[size_t(r)], r, 0);
        rowsGrid->addWidget(m_controls[size_t(r)], r, 1);
    }
    QGridLayout* switchGrid = grid(25);
    for (int r = 14; r < 16; ++r) {
        switchGrid->addWidget(m_labels[size_t(r)], r - 14, 0);
        switchGrid->addWidget(m_controls[size_t(r)], r - 14, 1);
    }
    auto* grids = new QVBoxLayout;
    grids->setSpacing(8);
    grids->addLayout(modeGrid);
    grids->addLayout(rowsGrid);
    grids->addLayout(switchGrid);
    auto* across = new QHBoxLayout;
    across->addSpacing(40);
    across->addLayout(grids);
    across->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 0, 30);
    page->addLayout(across);
    page->addStretch();
}

NetworkRules::Device NetworkPage::device() const
{
    const RemoteDeviceFacts f = facts();
    NetworkRules::Device d;
    d.deviceClass = f.C();
    d.capability = f.capability;
    d.codeLow = f.version;
    // Keeps the low 16 bits only: a code of 0x00120002 gives type 2.
    d.codeType = quint16(f.code & 0xFFFF);
    // Without a login reply these three keep their defaults of false and 0, so PPPoE is not
    // withheld by the flag and no variant hides the extra number.
    if (pServerInfo) {
        d.noMobile = pServerInfo->rsp.byte(LoginReplyField::NoMobilePage) != 0;
        d.flags240 = pServerInfo->rsp.byte(LoginReplyField::Flags240);
        d.variant = pServerInfo->rsp.byte(LoginReplyField::AnalysisVariant);
    }
    return d;
}

void NetworkPage::OnInitDlg()
{
    const NetworkRules::Device d = device();
    const Editions e = facts().editions;
    m_tivok = e.tivok;
    m_typed.number(mediaPort, m_labels[0]->text(), 1, 65535);
    m_typed.number(webPort, m_labels[1]->text(), 1, 65535);
    m_typed.number(extraNumber, m_labels[2]->text(), 0, 65535);
    // Row 9 is left out on purpose: its stricter rule is in checkBeforeSave.
    for (int r = 10; r <= 13; ++r)
        m_typed.address(static_cast<LineEdit*>(m_controls[size_t(r)]), m_labels[size_t(r)]->text());
    // The ports stay visible but locked. The lock lasts because doChannelComboBoxMode changes the
    // enabled state of rows 9 to 13 only.
    if (e.tivok)
        for (int r : {0, 1}) {
            m_labels[size_t(r)]->setEnabled(false);
            m_controls[size_t(r)]->setEnabled(false);
        }
    // Both must be set before doChannelComboBoxMode runs below: it reads m_tables, and the list is
    // filled from m_modes.
    m_tables = NetworkRules::tables(d, e);
    m_modes = NetworkRules::modes(d, e);
    // Indexed by mode value, not by list position: Dhcp 368, Pppoe 369, Static 370, Dialup 367.
    // The mode travels as the entry's data because the two can differ: in a list of 0, 2, 3,
    // position 1 is mode 2.
    const int modeTexts[] = {368, 369, 370, 367};
    for (int m : m_modes)
        modeList->addItem(LoadStringFromID(modeTexts[m]), m);
    NetPageKit::fillSwitch(switch1);
    NetPageKit::fillSwitch(switch2);
    modeList->setCurrentIndex(0);
    // Called by hand because the change signal is connected only further down, once the list is
    // filled.
    doChannelComboBoxMode();
    // A device or edition without a switch hides it here, once. doChannelComboBoxMode only ever
    // shows rows 14 and 15 and leaves a hidden one alone.
    for (int r : {14, 15}) {
        m_controls[size_t(r)]->setVisible(m_tables.plain[size_t(r)]);
        m_labels[size_t(r)]->setVisible(m_tables.plain[size_t(r)]);
    }
    connect(modeList, qOverload<int>(&QComboBox::currentIndexChanged), this, &NetworkPage::doChannelComboBoxMode);

    namespace R = NetworkRecord;
    AddressText::bind(binder(), address, F::block(m_network, R::Address), AddressText::Form::Plain);
    AddressText::bind(binder(), mask, F::block(m_network, R::Mask), AddressText::Form::Plain);
    AddressText::bind(binder(), gateway, F::block(m_network, R::Gateway), AddressText::Form::Plain);
    DecimalText::bind(binder(), mediaPort, F::block(m_network, R::MediaPort));
    DecimalText::bind(binder(), webPort, F::block(m_network, R::WebPort));
    // Edition Tivok has no PPPoE entry: its stored 1 shows the first entry.
    // A mode the list does not offer leaves the entry shown.
    ChoiceCodec::Rule modes;
    modes.position = [this](quint32 code) {
        const int at = NetworkRules::position(m_modes, int(code), m_tivok);
        return at >= 0 ? at : modeList->currentIndex();
    };
    // Saves the entry's data rather than its position: with the modes 0 and 2 offered, position 1
    // is stored as 2.
    modes.code = [this](int position) { return qint64(modeList->itemData(position).toUInt()); };
    binder().choice(modeList, F::block(m_network, R::Mode), modes);
    binder().choice(switch1, F::block(m_network, R::Switch1));
    DecimalText::bind(binder(), extraNumber, F::block(m_network, R::ExtraNumber));
    AddressText::bind(binder(), dns1, F::block(m_network, R::Dns1), AddressText::Form::Plain);
    AddressText::bind(binder(), dns2, F::block(m_network, R::Dns2), AddressText::Form::Plain);
    binder().text(pppoeUser, F::block(m_network, R::PppoeUser));
    binder().text(pppoePassword, F::block(m_network, R::PppoePassword));
    binder().text(dialString1, F::block(m_network, R::DialString1));
    binder().text(dialString2, F::block(m_network, R::DialString2));
    binder().text(dialUser, F::block(m_network, R::DialUser));
    binder().text(dialPassword, F::block(m_network, R::DialPassword));
    // Matches the tables, which show row 15 in this edition only; elsewhere the hidden control is
    // not tied to the record's byte.
    if (e.tavol)
        binder().choice(switch2, F::block(m_network, R::Switch2));
}

void NetworkPage::doChannelComboBoxMode()
{
    // An empty list, or one with nothing selected, gives invalid data; the rows then stay as they
    // are instead of being read as mode 0.
    const QVariant data = modeList->currentData();
    if (!data.isValid())
        return;
    const int mode = data.toInt();
    if (mode < NetworkRules::Dhcp || mode > NetworkRules::Dialup)
        return;
    const NetworkRules::View v = NetworkRules::view(mode, m_tables);
    for (int r = 0; r < NetworkRules::Rows; ++r) {
        QWidget* c = m_controls[size_t(r)];
        QLabel* l = m_labels[size_t(r)];
        if (r < 14 || v.shown[size_t(r)]) {
            c->setVisible(v.shown[size_t(r)]);
            l->setVisible(v.shown[size_t(r)]);
        }
        // Set both ways, so that going from Dhcp to Static unlocks the address rows again.
        if (r >= 9 && r <= 13) {
            c->setEnabled(!v.readOnly[size_t(r)]);
            l->setEnabled(!v.readOnly[size_t(r)]);
        }
    }
}

void NetworkPage::recordsShown()
{
    // Qt sends currentIndexChanged only when the index really changes, so the rows are brought in
    // line with the selected mode here without relying on that signal.
    doChannelComboBoxMode();
}

// Stops at the first refusal, so the operator gets the address message before any about the typed
// limits. On that refusal the focus goes to the address, ready to be corrected.
PageResult NetworkPage::checkBeforeSave()
{
    // The device would take an address of 0.0.0.0 or the broadcast address
    // and drop off the network; the check holds in every mode, also on an
    // address the device sent.
    if (!NetworkRules::addressAccepted(address->text())) {
        NetPageKit::refuse(questions(), 371, 1632);
        address->setFocus(Qt::OtherFocusReason);
        return PageResult::Failed;
    }
    return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done;
}
