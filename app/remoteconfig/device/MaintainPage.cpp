/*
 * Edits a device's reboot schedule and starts its reboots, of the device itself or of ticked IP
 * cameras. The constructor binds the record's fields to the controls in an order that matters, and
 * OnInitDlg then fills the lists and shows what edition and device class allow. Both reboots go
 * through send, which marks the shared m_answer as waiting before the worker sends; customEvent
 * later stores the reply there and reports it. A query is refused while that answer is pending,
 * and a normal query also takes over a reboot that is still waiting.
 */
#include "MaintainPage.h"

#include "DeviceTestScripts.h"
#include "MaintainRecord.h"

#include <CXmlLanguage.h>
#include <HeldValueCodec.h>
#include <Hour12TimeCodec.h>
#include <QTQAdapterEvents.h>
#include <RemoteTestCall.h>
#include <TQDeviceKind.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace {
using F = RecordBinder;
constexpr int kMaintainChannelColumns = 9;
// The position in this list is the weekday byte of the record: byte 0 reads text 1533 and byte 6
// reads text 1532, so reordering the entries would change the day stored.
constexpr int kMaintainWeekdayTexts[] = {1533, 1534, 1535, 1536, 1537, 1538, 1532};
} // namespace

// One of the page's two reboots, as the dialog body drives it.
class MaintainPage::Reboot : public RemoteTestRole
{
public:
    // The flag picks both the script and the request that start sends; everything else is common
    // to the two reboots, down to the one answer they report through.
    Reboot(MaintainPage* page, QPushButton* button, bool cameras)
        : m_page(page),
          m_button(button),
          m_cameras(cameras),
          m_script(DeviceTestScripts::reboot(cameras ? RemoteTestKind::RebootIpc : RemoteTestKind::Reboot))
    {
    }
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_button; }
    ParamDlg* carrier() const override { return m_page; }
    void start(Started started) override
    {
        if (m_cameras)
            m_page->OnBtnInstantRebootIPC(std::move(started));
        else
            m_page->OnBtnInstantReboot(std::move(started));
    }
    void stop() override { m_page->InstantRebootStop(); }
    RemoteTestAnswer& answer() override { return m_page->m_answer; }

private:
    MaintainPage* m_page;
    QPushButton* m_button;
    bool m_cameras;
    RemoteTestScript m_script;
};

// Members are built in the order the class declares them, so both buttons exist by the time the
// two Reboot objects take their pointers.
MaintainPage::MaintainPage(QWidget* parent)
    : RecordPage(parent),
      onOff(new ComboBox(this)),
      mode(new ComboBox(this)),
      day(new ComboBox(this)),
      time(new TimeEdit(this)),
      amPm(new ComboBox(this)),
      userLabel(new QLabel(this)),
      user(new ComboBox(this)),
      rebootButton(new QPushButton(this)),
      channelGroup(new QGroupBox(this)),
      rebootIpcButton(new QPushButton(this)),
      m_maintain(addRecords(ParamType::Maintain, ParamRecords::blockOnly(MaintainRules::RecordSize))),
      m_reboot(new Reboot(this, rebootButton, false)),
      m_rebootIpc(new Reboot(this, rebootIpcButton, true))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(295));

    auto* onOffLabel = new QLabel(LoadStringFromID(296), this);
    onOffLabel->setFixedSize(150, 23);
    onOff->setFixedSize(150, 23);
    mode->setFixedSize(150, 23);
    day->setFixedSize(130, 23);
    time->setFixedSize(100, 23);
    time->setDisplayFormat(QStringLiteral("hh:mm"));
    time->setTime(QTime(23, 59));
    amPm->setFixedSize(50, 23);
    user->setFixedSize(150, 23);
    userLabel->setText(LoadStringFromID(299));
    userLabel->setFixedSize(150, 23);
    userLabel->hide();
    user->hide();
    rebootButton->setText(LoadStringFromID(297));
    rebootButton->setFixedSize(150, 23);
    rebootIpcButton->setText(LoadStringFromID(297));
    rebootIpcButton->setFixedSize(150, 23);

    auto* schedule = new QGroupBox(this);
    schedule->setFixedHeight(160);
    auto* modeLabel = new QLabel(LoadStringFromID(298), schedule);
    modeLabel->setFixedSize(150, 23);
    auto* scheduleRows = new QVBoxLayout(schedule);
    auto* when = new QHBoxLayout;
    when->addWidget(modeLabel);
    when->addWidget(mode);
    when->addWidget(day);
    when->addWidget(time);
    when->addWidget(amPm);
    when->addStretch();
    auto* who = new QHBoxLayout;
    who->addWidget(userLabel);
    who->addWidget(user);
    who->addStretch();
    scheduleRows->addLayout(when);
    scheduleRows->addLayout(who);

    channelGroup->setFixedHeight(120);
    auto* channelGrid = new QGridLayout(channelGroup);
    for (int n = 1; n <= MaintainRules::CameraBoxes; ++n) {
        auto* box = new CheckBox(channelGroup);
        box->setText(LoadStringFromID(1487) + QString::number(n));
        // A box stays disabled until OnInitDlg has looked up the link state of its channel.
        box->setEnabled(false);
        // Nine boxes go to a row: channel 9 lands in row 0, column 8, and channel 10 in row 1,
        // column 0.
        channelGrid->addWidget(box, (n - 1) / kMaintainChannelColumns, (n - 1) % kMaintainChannelColumns);
        channelBoxes.append(box);
    }
    channelGroup->hide();
    rebootIpcButton->hide();

    auto* onOffRow = new QHBoxLayout;
    onOffRow->addWidget(onOffLabel);
    onOffRow->addWidget(onOff);
    onOffRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(onOffRow);
    page->addWidget(schedule);
    page->addSpacing(25);
    page->addWidget(rebootButton, 0, Qt::AlignLeft);
    page->addSpacing(50);
    page->addWidget(channelGroup);
    page->addSpacing(25);
    page->addWidget(rebootIpcButton, 0, Qt::AlignLeft);
    page->addStretch();

    using namespace MaintainRecord;
    // The time's form first: the time reads by it.
    binder().bind(std::make_shared<HeldValueCodec>(&m_hourForm), F::block(m_maintain, TwelveHour));
    // The restart-user list is filled from the record before its binding
    // shows the chosen user.
    binder().custom(F::block(m_maintain, Users), [this](const FieldBytes& f) { restartUserInfo(f); },
                    FunctionCodec::Store());
    // Bit 0 shows; a pick goes back as the whole byte.
    ChoiceCodec::Rule onOffRule;
    // A received byte of 3 shows as position 1, because only bit 0 counts. A pick writes 0 or 1
    // over the whole byte, so the other bits last only while nobody changes the choice.
    onOffRule.position = [](quint32 v) { return int(v & 1u); };
    onOffRule.code = [](int position) { return qint64(position); };
    binder().choice(onOff, F::block(m_maintain, Switch), onOffRule);
    binder().choice(mode, F::block(m_maintain, Mode));
    // The day's list is filled for the mode shown; every day (or a mode no
    // entry names) keeps the byte.
    ChoiceCodec::Rule dayRule;
    // Reads the mode from its control, not from the record, so the mode has to be bound ahead of
    // the day. timeChose refills the list first, because a position means nothing until the
    // entries match the mode.
    dayRule.position = [this](quint32 b) {
        const int m = mode->currentIndex();
        timeChose(m);
        // List positions start at 0 and month days at 1. Day 15 gives position 14, and a byte that
        // means no day gives 0 - 1 = -1, which selects nothing.
        if (m == 2)
            return MaintainRules::monthDay(int(b), device()) - 1;
        if (m == 1)
            return b < 7 ? int(b) : -1;
        return day->currentIndex();
    };
    // The reverse of the position rule: position 14 in the month list is day 15, sent as 15 or, on
    // devices that add 6, as 21. The -1 at the end stands for no new value.
    dayRule.code = [this](int position) -> qint64 {
        if (mode->currentIndex() == 2)
            return MaintainRules::monthDayByte(position + 1, device());
        if (mode->currentIndex() == 1)
            return position;
        return -1;
    };
    binder().choice(day, F::block(m_maintain, Day), dayRule);
    // The hour form is asked for through a function because m_hourForm is known only once a record
    // has been received, long after this constructor has run.
    binder().bind(std::make_shared<Hour12TimeCodec>(time, amPm, TimeCodec::Parts{Hour, Minute, Second},
                                                    [this] { return twelveHour(); }),
                  F::block(m_maintain, Time));
    binder().choiceData(user, F::block(m_maintain, User));

    // Connected before OnInitDlg fills the lists, so both handlers already run while the entries
    // are added, and must cope with half-prepared controls.
    connect(onOff, qOverload<int>(&QComboBox::currentIndexChanged), this, &MaintainPage::disableChose);
    connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &MaintainPage::timeChose);
}

MaintainPage::~MaintainPage()
{
    // Withdraw the page from every reboot it started, not only the last.
    InstantRebootStop();
    // The roles hold a plain pointer to this page and belong to it, so they go after the reboots
    // are withdrawn.
    delete m_reboot;
    delete m_rebootIpc;
}

MaintainRules::Device MaintainPage::device() const
{
    MaintainRules::Device d;
    d.deviceClass = deviceClass;
    // Without server info the nibble is 0, and the coding of the month day then rests on the
    // device class and the isIpc0406 flag alone.
    d.hybridNibble = pServerInfo ? DeviceCode::hybridNibble(pServerInfo->rsp) : 0;
    d.ipc0406 = isIpc0406 != 0;
    return d;
}

bool MaintainPage::twelveHour() const
{
    // Without the AM/PM choice a 12-hour hour could not tell morning from
    // evening: that edition shows the hour as it is.
    return m_hourForm == 1 && !facts().editions.brelvane;
}

void MaintainPage::OnInitDlg()
{
    onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    onOff->setCurrentIndex(0);
    amPm->addItems({LoadStringFromID(1485), LoadStringFromID(1486)});
    amPm->setCurrentIndex(0);
    amPm->hide();
    mode->addItems({LoadStringFromID(300), LoadStringFromID(301), LoadStringFromID(302)});
    mode->setCurrentIndex(0);
    day->hide();

    // The reboot button depends on the edition, except that an IP camera offers it in all of them.
    const Editions e = facts().editions;
    const bool rebootOffered = e.giru || e.koz || e.vupo || e.tavol || e.zubravenk || e.qixolaven
                               || deviceClass == DeviceKind::IpCamera;
    rebootButton->setVisible(rebootOffered);

    // The camera group and its button need an IP-channel recorder as well as one of two editions.
    // The boxes are still prepared below when the group stays hidden.
    const bool cameras = deviceClass == DeviceKind::IpChannelRecorder
                         && (e.tavol || e.vupo);
    for (int n = 1; n <= MaintainRules::CameraBoxes; ++n) {
        // Channels count from 1 on the page and from 0 in the lookup. A channel without a record
        // passes state -1, which leaves its box shown but disabled.
        const DevChnInfo* info = ipChannel(n - 1);
        const MaintainRules::CameraBox b =
            MaintainRules::cameraBox(n, channelCount, info ? info->bytes[DevChnInfo::ConnectState] : -1);
        channelBoxes[n - 1]->setVisible(b.shown);
        channelBoxes[n - 1]->setEnabled(b.enabled);
    }
    channelGroup->setVisible(cameras);
    rebootIpcButton->setVisible(cameras);
    // Applied by hand, since the index may already be 0 and then no change signal would come.
    disableChose(onOff->currentIndex());
}

void MaintainPage::timeChose(int m)
{
    // Clearing and refilling would emit index changes that no operator made.
    QSignalBlocker block(day);
    // Mode 0 needs no day, and neither does -1, when no mode is selected. The list keeps its old
    // entries while hidden and is rebuilt when mode 1 or 2 returns.
    if (m != 1 && m != 2) {
        day->hide();
        return;
    }
    day->clear();
    if (m == 1) {
        for (int t : kMaintainWeekdayTexts)
            day->addItem(LoadStringFromID(t));
    } else {
        // The list runs to 31 whatever the month, as the schedule names a day but no month.
        for (int d = 1; d <= 31; ++d)
            day->addItem(QString::number(d));
    }
    // A refill always ends on the first entry, so changing the mode by hand drops the day chosen
    // before. When a record is shown, the day rule supplies the position afterwards.
    day->setCurrentIndex(0);
    day->show();
}

// Index 1 opens the schedule's controls and index 0 locks them. With no selection (-1) they stay
// as they are.
void MaintainPage::disableChose(int index)
{
    if (index == 1) {
        mode->setEnabled(true);
        day->setEnabled(true);
        time->setEnabled(true);
    } else if (index == 0) {
        if (mode->currentIndex() == 0 && day->isVisible())
            day->hide();
        mode->setEnabled(false);
        day->setEnabled(false);
        time->setEnabled(false);
    }
}

// Runs while a record is being shown, ahead of the user field's own binding, which can only select
// a value that is already in the list. When the record offers no choice, nothing is filled or
// shown.
void MaintainPage::restartUserInfo(const FieldBytes& users)
{
    m_usersOffered = users.value(MaintainRecord::UsersOffered) != 0;
    if (!m_usersOffered)
        return;
    const Editions e = facts().editions;
    QSignalBlocker block(user);
    user->clear();
    for (const MaintainRules::UserEntry& entry : MaintainRules::restartUsers(users, e)) {
        // Text 0 marks an account with a name of its own. For the others the text is looked up,
        // and a number from 0 up is added: text 1501 with number 2 ends in 2.
        QString text = entry.text ? LoadStringFromID(entry.text) : entry.name;
        if (entry.number >= 0)
            text += QString::number(entry.number);
        // The value travels as item data, and the choiceData binding goes by it. Positions would
        // not do, because empty slots are skipped: with only slot 3 in use, position 1 holds value
        // 4.
        user->addItem(text, entry.value);
    }
    user->setCurrentIndex(0);
    userLabel->show();
    user->show();
}

void MaintainPage::recordsShown()
{
    // A restart user no entry names reads as the first entry; the byte goes
    // back as received unless the operator picks one.
    if (m_maintain.loaded() && m_usersOffered && user->currentIndex() < 0)
        user->setCurrentIndex(0);
    // Loading a record with the same switch setting emits no change, so the locks are set again
    // here.
    disableChose(onOff->currentIndex());
}

void MaintainPage::startQuery(Done done)
{
    // Until the device answers a reboot, a query would only find it gone.
    if (m_answer.pending) {
        done(PageResult::Failed);
        return;
    }
    // A reboot still waiting is taken over beside the read; the page waits
    // for its answer disabled.
    RecordPage::startQuery(RemoteTestCall::afterRead(
        this,
        [this](RemoteTestCall::Done attached) {
            // m_rebootTaken is read inside the callback, once the take-over has settled it.
            // Reading it when the lambda is made would pass on the previous result.
            takeOverReboot([this, attached] { attached(m_rebootTaken); });
        },
        std::move(done)));
}

// Defaults are refused during a pending reboot just as a query is, but reading them does not look
// for a waiting reboot.
void MaintainPage::startQueryDefault(Done done)
{
    if (m_answer.pending) {
        done(PageResult::Failed);
        return;
    }
    RecordPage::startQueryDefault(std::move(done));
}

void MaintainPage::takeOverReboot(std::function<void()> then)
{
    // A dialog opened again while a reboot of the device still waits in the
    // adapter takes its answer over and waits for it; until the worker says
    // whether one waited, the page waits too.
    const RemoteTestAnswer before = m_answer;
    // Marked as pending before the worker is asked, so that another query is refused until the
    // attach has reported. The old answer is kept in before, in case nothing was waiting.
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    m_answer.running = true;
    m_rebootTaken = false;
    RemoteTestCall::attach(this, RebootType, [this, before, then](bool attached) {
        if (attached) {
            // Each type is listed once, however often the page attaches or sends.
            if (!m_listening.contains(RebootType))
                m_listening.append(RebootType);
            m_lastType = RebootType;
            m_rebootTaken = true;
        } else if (m_answer.running && m_answer.none()) {
            // Put back only if nothing arrived in the meantime: customEvent clears running when it
            // stores an answer, and that newer answer must not be overwritten.
            m_answer = before;
        }
        then();
    });
}

QVector<RemoteTestRole*> MaintainPage::remoteTests()
{
    return {m_reboot, m_rebootIpc};
}

// The password is checked first, and a wrong one ends it before the question appears. With no
// password stored, or no server info, only the question is asked.
bool MaintainPage::confirmed()
{
    const QString password = pServerInfo ? pServerInfo->password : QString();
    if (!password.isEmpty() && !questions().checkPassword(password))
        return false;
    return questions().ask(LoadStringFromID(304), QString());
}

void MaintainPage::send(int type, const QByteArray& request, unsigned timeoutMs, RemoteTestRole::Started started)
{
    // The state is set before the request leaves, since a quick answer could otherwise be wiped by
    // this reset. An answer left from the previous reboot goes here too.
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    // The page is the receiver from the moment the worker sends.
    m_answer.running = true;
    m_lastType = type;
    if (!m_listening.contains(type))
        m_listening.append(type);
    RemoteTestCall::send(this, quint16(type), request, timeoutMs, [this, started](bool sent) {
        // A request that never went out brings no answer, so the wait ends here and the caller
        // gets 1.
        if (!sent)
            m_answer.running = false;
        started(sent ? 0 : 1);
    });
}

// The device reboot needs no request body. Declining reports 2, which keeps it apart from 1, a
// request that could not be sent.
void MaintainPage::OnBtnInstantReboot(RemoteTestRole::Started started)
{
    if (!confirmed()) {
        started(2);
        return;
    }
    send(RebootType, QByteArray(), 0, std::move(started));
}

// Ticks are collected before the operator is asked, so an empty choice ends with 1 and no password
// prompt. Boxes past the device's channel count are not read; ticks on 1 and 3 make the mask 0x5.
void MaintainPage::OnBtnInstantRebootIPC(RemoteTestRole::Started started)
{
    QVector<int> ticked;
    for (int n = 1; n <= channelCount && n <= MaintainRules::CameraBoxes; ++n)
        if (channelBoxes[n - 1]->isChecked())
            ticked.append(n);
    if (ticked.isEmpty()) {
        started(1);
        return;
    }
    if (!confirmed()) {
        started(2);
        return;
    }
    send(RebootIpcType, MaintainRules::rebootIpcRequest(MaintainRules::cameraMask(ticked)), RebootIpcTimeoutMs,
         std::move(started));
}

// Called by either role's stop and by the destructor. It withdraws both kinds of reboot at once,
// and the emptied list leaves a second call nothing to withdraw.
void MaintainPage::InstantRebootStop()
{
    RemoteTestCall::stop(this, m_listening);
    m_listening.clear();
    m_answer.running = false;
}

void MaintainPage::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    const auto* answer = static_cast<QAlaramEvent*>(event);
    // The wait is over whichever branch follows, so the state is settled before the content is
    // looked at.
    m_answer.running = false;
    m_listening.removeAll(m_lastType);
    if (answer->data() && answer->length() > 0) {
        // The text runs from byte 4 to its NUL, never past the answer.
        const QByteArray payload(answer->data(), int(answer->length()));
        // An answer of four bytes or fewer leaves an empty tail and so an empty text. Without a
        // NUL the whole tail is taken.
        const QByteArray tail = payload.mid(4);
        const int nul = tail.indexOf('\0');
        m_answer.text = QString::fromLatin1(nul < 0 ? tail : tail.left(nul));
        m_answer.type = answer->code();
        m_answer.length = int(answer->length());
    } else {
        // The connection ends as the device reboots: the answer carries no
        // data, and the wait for it is over all the same.
        m_answer.text.clear();
        // With no data to go by, the type last sent or attached stands in for the answer's own
        // code.
        m_answer.type = quint16(m_lastType);
        m_answer.length = 0;
    }
    // Both branches end here, so an answer without data is reported just like one with text.
    postTestAnswer();
}
