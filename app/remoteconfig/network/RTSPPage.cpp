/*
 * Builds a form of two switches, a port and two credentials, ties these five controls to fields of
 * one record block through the binder, and guards what a Save may send. The constructor makes and
 * binds the controls; OnInitDlg() then fills the switches, sets the port's range and hides rows by
 * what device() gathers. The service choice greys or enables the other four controls, both when it
 * changes and after records are shown. checkBeforeSave() passes the same device() facts to
 * RtspRules as the row hiding does, so the two agree on which rows count.
 */
#include "RTSPPage.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RTSPPage::RTSPPage(QWidget* parent)
    : RecordPage(parent),
      service(new ComboBox(this)),
      authentication(new ComboBox(this)),
      port(new LineEdit(this, 1000)),
      user(new LineEdit(this, 31)),
      password(new LineEdit(this, 31)),
      hint(new QLabel(this)),
      m_rtsp(addRecords(ParamType::Rtsp, ParamRecords::blockOnly(RecordSize)))
{
    infoLabel->setText(LoadStringFromID(1453));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Row numbers follow this order: 0 service, 1 authentication, 2 port, 3 user, 4 password.
    // OnInitDlg() picks labels by these numbers, so a moved or added row must change both arrays,
    // the loop bound, m_labels and those indexes together.
    const int labels[] = {1454, 1455, 1456, 1457, 1458};
    QWidget* controls[] = {service, authentication, port, user, password};
    for (int r = 0; r < 5; ++r) {
        m_labels[r] = NetPageKit::label(this, labels[r]);
        controls[r]->setFixedSize(180, 23);
        grid->addWidget(m_labels[r], r, 0);
        grid->addWidget(controls[r], r, 1);
    }
    hint->setText(facts().editions.tosvark
                      ? LoadStringFromID(1833)
                      : QCoreApplication::translate(
                          "RTSPPage",
                          "Instruction:rtsp://IP:Port:/chA/B\nA:00(ch1),01(ch2)...\nB:0(main stream),1(sub stream)\n"));
    auto* across = new QHBoxLayout;
    across->addSpacing(40);
    across->addLayout(grid);
    across->addStretch();
    // The instruction wraps within the page: one line of it is wider.
    hint->setWordWrap(true);
    auto* hintRow = new QHBoxLayout;
    hintRow->addSpacing(40);
    hintRow->addWidget(hint);
    hintRow->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 6, 30);
    page->addLayout(across);
    page->addSpacing(20);
    page->addLayout(hintRow);
    page->addStretch();

    using F = RecordBinder;
    DecimalText::bind(binder(), port, F::block(m_rtsp, RtspRecord::Port));
    binder().choice(authentication, F::block(m_rtsp, RtspRecord::Authentication));
    binder().choice(service, F::block(m_rtsp, RtspRecord::Service));
    NetPageKit::text(binder(), user, F::block(m_rtsp, RtspRecord::User));
    NetPageKit::text(binder(), password, F::block(m_rtsp, RtspRecord::Password));
    connect(service, qOverload<int>(&QComboBox::currentIndexChanged), this, &RTSPPage::OnCurrentIndexChanged);
}

// Without pServerInfo the variant stays 0 and noCredentials false, so a device other than an IP
// camera then shows its credential rows and is held to the password length, but not to a user
// name.
RtspRules::Device RTSPPage::device() const
{
    RtspRules::Device d;
    d.deviceClass = facts().C();
    d.hybrid = facts().hybrid;
    if (pServerInfo) {
        d.variant = pServerInfo->rsp.byte(LoginReplyField::AnalysisVariant);
        d.noCredentials = pServerInfo->rsp.byte(LoginReplyField::Flags418) & 0x01;
    }
    return d;
}

void RTSPPage::OnInitDlg()
{
    NetPageKit::fillSwitch(service);
    NetPageKit::fillSwitch(authentication);
    m_typed.number(port, m_labels[2]->text(), 1, 65535);
    password->setEchoMode(QLineEdit::Password);
    const RtspRules::Device d = device();
    // 0 keeps the instruction the constructor set, and 1833 is already on screen for the tosvark
    // edition; another number replaces the text.
    if (const int text = RtspRules::hint(d, facts().editions); text != 0 && text != 1833)
        hint->setText(LoadStringFromID(text));
    const bool auth = RtspRules::showsAuthentication(d);
    const bool credentials = RtspRules::showsCredentials(d);
    m_labels[1]->setVisible(auth);
    authentication->setVisible(auth);
    for (int r : {3, 4})
        m_labels[r]->setVisible(credentials);
    user->setVisible(credentials);
    password->setVisible(credentials);
    OnCurrentIndexChanged(service->currentIndex());
}

void RTSPPage::OnCurrentIndexChanged(int index)
{
    // A combo box reports -1 while nothing is chosen, and the four controls then keep their
    // present state. Index 0 is off.
    if (index < 0)
        return;
    const bool on = index != 0;
    for (QWidget* w : {static_cast<QWidget*>(authentication), static_cast<QWidget*>(port),
                       static_cast<QWidget*>(user), static_cast<QWidget*>(password)})
        w->setEnabled(on);
}

void RTSPPage::recordsShown()
{
    // QComboBox signals only a changed index, so a record with the service value already shown
    // would not refresh the greying without this call.
    OnCurrentIndexChanged(service->currentIndex());
}

PageResult RTSPPage::checkBeforeSave()
{
    if (m_typed.refused(binder()))
        return PageResult::Failed;
    // The refusal's value doubles as the text number handed to refuse(): 1668 for an empty user,
    // 1669 for a short password.
    const RtspRules::Refusal refusal = RtspRules::check(device(), user->text(), password->text());
    if (refusal == RtspRules::Accepted)
        return PageResult::Done;
    // After either refusal the operator starts again at the user name: the
    // two are the credentials RTSP clients give together.
    NetPageKit::refuse(questions(), refusal, 1631);
    user->setFocus(Qt::OtherFocusReason);
    return PageResult::Failed;
}
