/*
 * Shows and edits a device's clock, formats, daylight saving and NTP settings, all held in one
 * record that comes in a current or an older layout. The constructor builds the widgets and binds
 * them to record fields, OnInitDlg then fills the lists and connects the handlers, and a load runs
 * the bindings in their bound order before recordsShown settles what depends on the values. A save
 * passes checkBeforeSave, and recordsStored finishes the bytes. Between loads a timer moves the
 * shown clock on, with signals blocked so that a tick does not count as an edit.
 */
#include "GeneralPage.h"

#include "GeneralRecord.h"
#include "GeneralRules.h"

#include <CXmlLanguage.h>
#include <ChangeFlagCodec.h>
#include <ConditionalCodec.h>
#include <DateTimeCodec.h>
#include <HeldValueCodec.h>
#include <PageHost.h>
#include <ShownTextCodec.h>
#include <TQClock.h>
#include <TQSeam.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Shared by all pages of this class and read once in the constructor: clearing it keeps later
// pages' clocks still but does not stop a timer that already runs.
bool GeneralPage::ticking = true;

namespace {

using F = RecordBinder;

// The time zones, each text as the devices' own lists show it.
const char* const kTimeZones[GeneralRules::TimeZones] = {
    "(GMT-12:00) International Date Line West",
    "(GMT-11:00) Midway Island, Samoa",
    "(GMT-10:00) Hawaii",
    "(GMT-9:00) Alaska",
    "(GMT-8:00) Pacific Time(US and Canada)",
    "(GMT-7:00) Mountain Time (US and Canada)",
    "(GMT-6:00) Central Time (US and Canada)",
    "(GMT-5:00) Eastern Time (US and Canada)",
    "(GMT-4:30) Caracas",
    "(GMT-4:00) Atlantic Time (Canada)",
    "(GMT-03:30) Newfoundland and Labrador",
    "(GMT-3:00) Buenos Aires, Georgetown",
    "(GMT-2:00) Mid-Atlantic",
    "(GMT-1:00) Azores",
    "Greenwich Mean Time: Dublin, Edinburgh, London",
    "(GMT+1:00) Amsterdam, Berlin, Bern, Rome",
    "(GMT+2:00) Athens, Istanbul, Minsk",
    "(GMT+3:00) Baghdad, Kuwait, Moscow",
    "(GMT+03:30) Tehran",
    "(GMT+4:00) Abu Dhabi, Muscat",
    "(GMT+04:30) Kabul",
    "(GMT+5:00) Islamabad, Karahi, Tashkent",
    "(GMT+05:30) Madras, Calcutta, Mumbai, New Delhi",
    "(GMT+5:45) Kathmandu",
    "(GMT+6:00) Almaty, Novosibirsk",
    "(GMT+06:30) Yangon Rangoon",
    "(GMT+7:00) Bangkok, Hanoi, Djakarta",
    "(GMT+08:00) Beijing, Chongqing, Hong Kong",
    "(GMT+09:00) Seoul, Tokyo, Osaka, Sapporo",
    "(GMT+09:30) Adelaide",
    "(GMT+10:00) Canberra, Melbourne, Sydney",
    "(GMT+11:00) Magadan, Solomon Islands",
    "(GMT+12:00) Auckland, Wellington, Fiji Islands",
    "(GMT+13:00) Nukualofa",
};

// In the order of the texts 146, 147 and 148 in the date format list, whose index picks the entry.
// A fourth format needs a text there and a wider range check in OnCbnSelchangeDateformat.
const char* const kDateFormats[] = {"MM/dd/yyyy", "yyyy-MM-dd", "dd/MM/yyyy"};
// The texts are not numbered in a row, so they are listed. Their order is the stored value: the
// third entry, text 151, goes into the record as position 2.
constexpr int kWeekTexts[] = {149, 150, 151, 1769, 152};
constexpr quint32 kUserDefinedNtp = 0x80; // login reply byte 418

// Bytes of the current record the page owns; the rest goes back as zero.
bool owned(int at)
{
    // Must agree with the current layout's fields in bindRecord: a field bound outside these
    // ranges would be stored and then cleared again by recordsStored. Byte 74 stays, for example,
    // while 75 and 78 become zero, as does whatever lies from 152 on.
    return at < 68 || at == 74 || at == 76 || at == 77 || at == 79 || at == 80 || at == 82 || (at >= 88 && at < 152);
}

// Appends in the order given, which fixes each text's position. Lists bound by position store that
// number, so reordering the texts changes what a saved value means.
void addTexts(QComboBox* list, std::initializer_list<int> texts)
{
    for (int t : texts)
        list->addItem(LoadStringFromID(t));
}

// Used both when the list is first filled and when offerOwnServer adds the entry later, so that it
// reads the same either way.
QString userDefinedText()
{
    return QStringLiteral("User defined");
}

} // namespace

// Builds the widgets with their layouts and binds them, but leaves the lists empty: their texts
// depend on the device class and edition and come in OnInitDlg. The record is added in the
// initializer list because bindRecord needs it.
GeneralPage::GeneralPage(QWidget* parent, PageHost* host)
    : RecordPage(parent),
      dateEdit(new DateEdit(this)),
      clock(new TimeEdit(this)),
      persianDate(new QLabel(this)),
      amPm(new QLineEdit(this)),
      syncButton(new QPushButton(this)),
      dateFormat(new ComboBox(this)),
      timeFormat(new ComboBox(this)),
      language(new QLineEdit(this)),
      flag(new QLineEdit(this)),
      list135(new ComboBox(this)),
      list154(new ComboBox(this)),
      list1823(new ComboBox(this)),
      dstGroup(new GroupBox(this)),
      dstList(new ComboBox(dstGroup)),
      dstRule(new ComboBox(dstGroup)),
      weekGroup(new QGroupBox(dstGroup)),
      weekStartTime(new TimeEdit(weekGroup)),
      weekEndTime(new TimeEdit(weekGroup)),
      dateGroup(new QGroupBox(dstGroup)),
      dateStart(new DateEdit(dateGroup)),
      dateStartTime(new TimeEdit(dateGroup)),
      dateEnd(new DateEdit(dateGroup)),
      dateEndTime(new TimeEdit(dateGroup)),
      ntpGroup(new GroupBox(this)),
      ntpServer(new ComboBox(ntpGroup)),
      serverName(new QLineEdit(ntpGroup)),
      timeZone(new ComboBox(ntpGroup)),
      m_host(host),
      m_general(addRecords(ParamType::General, ParamRecords::blockOnly(CurrentSize))),
      m_ticker(new QTimer(this)),
      m_label133(new QLabel(LoadStringFromID(133), this)),
      m_label134(new QLabel(LoadStringFromID(134), this)),
      m_label135(new QLabel(LoadStringFromID(135), this)),
      m_label154(new QLabel(LoadStringFromID(154), this)),
      m_label1823(new QLabel(LoadStringFromID(1823), this))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(127));
    // Index 0 is the month, 1 the week of the month and 2 the weekday. They must exist before the
    // grid and bindRecord use them.
    for (int i = 0; i < 3; ++i) {
        weekStart[i] = new ComboBox(weekGroup);
        weekEnd[i] = new ComboBox(weekGroup);
    }
    // One reading serves the dates and times alike, so the editors start from the same moment even
    // around midnight.
    const QDateTime now = TQSeam<TQClock>::one().now();
    for (DateEdit* d : {dateEdit, dateStart, dateEnd})
        d->setDate(now.date());
    for (TimeEdit* t : {clock, weekStartTime, weekEndTime, dateStartTime, dateEndTime}) {
        t->setTime(now.time());
        t->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    }
    dateEdit->setCalendarPopup(true);
    amPm->setReadOnly(true);
    language->setReadOnly(true);
    flag->setReadOnly(true);
    syncButton->setText(LoadStringFromID(130));
    dstGroup->setTitle(LoadStringFromID(136));
    dstGroup->setCheckable(true);
    dstGroup->setChecked(false);
    weekGroup->setTitle(LoadStringFromID(139));
    dateGroup->setTitle(LoadStringFromID(142));
    ntpGroup->setTitle(LoadStringFromID(143));
    ntpGroup->setCheckable(true);
    ntpGroup->setChecked(false);
    serverName->setFixedWidth(180);
    serverName->hide();
    // As wide as its longest zone: at 300 the London zone lost its end.
    timeZone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    amPm->setFixedWidth(40);

    // The clock and its formats beside the device's display settings: in one
    // column the page is taller than the dialog, and the daylight saving
    // rows below were squeezed until their labels overlapped.
    auto* clockForm = new QFormLayout;
    auto* dateColumn = new QVBoxLayout;
    dateColumn->addWidget(dateEdit);
    dateColumn->addWidget(persianDate);
    clockForm->addRow(LoadStringFromID(128), dateColumn);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(clock);
    timeRow->addWidget(amPm);
    timeRow->addWidget(syncButton);
    clockForm->addRow(LoadStringFromID(129), timeRow);
    clockForm->addRow(LoadStringFromID(131), dateFormat);
    clockForm->addRow(LoadStringFromID(132), timeFormat);
    auto* displayForm = new QFormLayout;
    displayForm->addRow(m_label133, language);
    displayForm->addRow(m_label134, flag);
    displayForm->addRow(m_label135, list135);
    displayForm->addRow(m_label154, list154);
    displayForm->addRow(m_label1823, list1823);
    auto* form = new QHBoxLayout;
    form->addLayout(clockForm);
    form->addSpacing(20);
    form->addLayout(displayForm);
    form->addStretch();

    auto* week = new QGridLayout(weekGroup);
    week->addWidget(new QLabel(LoadStringFromID(140), weekGroup), 0, 0);
    week->addWidget(new QLabel(LoadStringFromID(141), weekGroup), 1, 0);
    for (int i = 0; i < 3; ++i) {
        week->addWidget(weekStart[i], 0, 1 + i);
        week->addWidget(weekEnd[i], 1, 1 + i);
    }
    week->addWidget(weekStartTime, 0, 4);
    week->addWidget(weekEndTime, 1, 4);
    auto* dates = new QGridLayout(dateGroup);
    dates->addWidget(new QLabel(LoadStringFromID(140), dateGroup), 0, 0);
    dates->addWidget(dateStart, 0, 1);
    dates->addWidget(dateStartTime, 0, 2);
    dates->addWidget(new QLabel(LoadStringFromID(141), dateGroup), 1, 0);
    dates->addWidget(dateEnd, 1, 1);
    dates->addWidget(dateEndTime, 1, 2);
    auto* dst = new QFormLayout(dstGroup);
    dst->addRow(LoadStringFromID(137), dstList);
    dst->addRow(LoadStringFromID(138), dstRule);
    dst->addRow(weekGroup);
    dst->addRow(dateGroup);

    auto* ntp = new QFormLayout(ntpGroup);
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(ntpServer);
    serverRow->addWidget(serverName);
    ntp->addRow(LoadStringFromID(144), serverRow);
    ntp->addRow(LoadStringFromID(145), timeZone);

    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(form);
    page->addWidget(dstGroup);
    page->addWidget(ntpGroup);
    page->addStretch();

    // The two exclude each other: edition FOZMAR has the Persian date and no daylight saving, the
    // others the reverse. Hidden widgets are bound all the same.
    if (fozmar())
        dstGroup->hide();
    else
        persianDate->hide();

    // Comes after the widgets are made, since the codecs keep pointers to them.
    bindRecord();

    connect(m_ticker, &QTimer::timeout, this, &GeneralPage::timeAdd);
    // The timer is connected even when it is not started.
    if (ticking)
        m_ticker->start(1000);
    connect(dateEdit, &QDateEdit::dateChanged, this, &GeneralPage::OnTimeChanged);
}

bool GeneralPage::fozmar() const
{
    return facts().editions.fozmar;
}

// With both edition flags set the answer is false: qelu wins here.
bool GeneralPage::tivok() const
{
    const Editions e = facts().editions;
    return e.tivok && !e.qelu;
}

// Worked out afresh at each call, because m_ownServer can change during a load. Without server
// info only m_ownServer counts.
GeneralRules::Ntp GeneralPage::ntp() const
{
    // A device that sends a server of its own uses one, whatever its login
    // reply says: its name is shown, not lost behind an empty list.
    return {tivok(),
            m_ownServer || (pServerInfo && (pServerInfo->rsp.byte(LoginReplyField::Flags418) & kUserDefinedNtp))};
}

bool GeneralPage::classThree() const
{
    return deviceClass == DeviceKind::IpChannelRecorder;
}

// Decides where the formats are stored, while classThree alone decides where they are shown from.
// The two differ for a hybrid device of another class, which reads the time block but stores in
// the record's own bytes.
bool GeneralPage::formatsInRecord() const
{
    return classThree() || facts().hybrid == 1;
}

// Binds a list by position, with one condition for showing the record's value and another for
// storing the list's. Two rows can thus share a list, each serving its own place in the record.
// The binding is returned so that the caller can tie it to a layout with when().
RecordBinder::Binding& GeneralPage::bindChoice(ComboBox* list, RecordField field, std::function<bool()> shows,
                                               std::function<bool()> stores)
{
    return binder().bind(std::make_shared<ConditionalCodec>(std::make_shared<ChoiceCodec>(list, ChoiceCodec::Form::Position),
                                                     std::move(shows), std::move(stores)),
                  F::block(m_general, field));
}

// Runs in the middle of a load, from the server row's position rule, and once m_ownServer is set
// it returns early, so the entry is added at most once.
void GeneralPage::offerOwnServer(int id)
{
    // A device that sends a server of its own uses one: the list offers it
    // then, whatever the login reply says.
    if (tivok() || id != GeneralRules::UserDefinedServer || m_ownServer)
        return;
    // Must be asked before m_ownServer is set, because ntp() reads that flag and would then say
    // yes in each case. If the login reply already offered the entry, OnInitDlg has put it in the
    // list.
    const bool offered = ntp().userDefined;
    m_ownServer = true;
    if (!offered)
        ntpServer->addItem(userDefinedText());
}

// Ties each widget to its place in the record. Rows run in the order they are bound, so a row that
// others depend on stays ahead of them. Where the two layouts keep a value in different places,
// the same widget is bound twice, once under each condition.
void GeneralPage::bindRecord()
{
    using namespace GeneralRecord;
    // These are asked when a row runs, not while binding: in the constructor no record has come
    // yet, so the layout is still unknown.
    const auto current = [this] { return !olderRecord(); };
    const auto older = [this] { return olderRecord(); };

    // The layout first: every later row reads by it.
    binder().bind(std::make_shared<HeldValueCodec>(&m_sizeWord), F::block(m_general, SizeWord));
    // The clock-changed byte before the clock, whose change on a later load
    // sets it again; it goes out when the clock moved.
    // Rows of one layout hold only in it: the other's record does not
    // reach their bytes.
    binder().bind(std::make_shared<ChangeFlagCodec>(clock, &m_changeTime), F::block(m_general, ClockSet)).when(current);
    const auto languageWords = [](quint32 v) { return LoadStringFromID(GeneralRules::languageText(int(v))); };
    const auto flagWords = [](quint32 v) { return LoadStringFromID(v ? 1484 : 1483); };
    binder().bind(std::make_shared<ShownTextCodec>(language, languageWords), F::block(m_general, Language)).when(current);
    binder().bind(std::make_shared<ShownTextCodec>(language, languageWords), F::block(m_general, OlderLanguage)).when(older);
    binder().bind(std::make_shared<ShownTextCodec>(flag, flagWords), F::block(m_general, Flag)).when(current);
    binder().bind(std::make_shared<ShownTextCodec>(flag, flagWords), F::block(m_general, OlderFlag)).when(older);
    binder().choice(list135, F::block(m_general, List135)).when(current);
    binder().choice(list135, F::block(m_general, OlderList135)).when(older);
    binder().choice(list154, F::block(m_general, List154)).when(current);
    binder().choice(list154, F::block(m_general, OlderList154)).when(older);
    // This value has a row in the current layout only; with an older record the list is left
    // alone.
    binder().choice(list1823, F::block(m_general, List1823)).when(current);

    // NTP. An id the list lacks shows no entry and stays.
    binder().check(ntpGroup, F::block(m_general, NtpOn));
    // The record holds a server id, not a list position, so both directions go through the rules
    // with the present ntp(). The offer comes before the lookup: otherwise the first record with
    // its own server would be looked up in a list that lacks it.
    ChoiceCodec::Rule server;
    server.position = [this](quint32 id) {
        offerOwnServer(int(id));
        return GeneralRules::serverIndex(int(id), ntp());
    };
    server.code = [this](int index) { return qint64(GeneralRules::serverId(index, ntp())); };
    binder().choice(ntpServer, F::block(m_general, NtpServer), server);
    binder().text(serverName, F::block(m_general, ServerName));
    binder().choice(timeZone, F::block(m_general, TimeZone));

    // Formats: in the record's own bytes on recorders of IP channels, else
    // in the time block.
    const auto ownFormats = [this] { return classThree(); };
    const auto storedOwn = [this] { return formatsInRecord(); };
    const auto blockFormats = [this] { return !classThree(); };
    const auto storedInBlock = [this] { return !formatsInRecord(); };
    bindChoice(timeFormat, OwnTimeFormat, ownFormats, storedOwn).when(current);
    bindChoice(dateFormat, OwnDateFormat, ownFormats, storedOwn).when(current);
    bindChoice(timeFormat, TimeFormat, blockFormats, storedInBlock);
    bindChoice(dateFormat, DateFormat, blockFormats, storedInBlock);

    // Daylight saving.
    binder().check(dstGroup, F::block(m_general, DstOn));
    binder().choice(dstList, F::block(m_general, DstList));
    binder().choice(dstRule, F::block(m_general, DstRule));
    // The week lists store only while the week rule is chosen, so their positions do not overwrite
    // the record when the period is set by date.
    const auto weekRule = [this] { return !dateRule(); };
    for (int i = 0; i < 3; ++i) {
        bindChoice(weekStart[i], WeekStart[i], nullptr, weekRule);
        bindChoice(weekEnd[i], WeekEnd[i], nullptr, weekRule);
    }

    // The device's date and time, shown when plausible (edition FOZMAR
    // shows whatever is a date, and the Persian date of what the record
    // holds beside it).
    const auto clockShown = [this](int year, int month, int day, int hour, int minute, int second) {
        // The year is narrowed to 16 bits before the test, as the plausibility rule is given it;
        // FOZMAR skips the test.
        return fozmar() || GeneralRules::plausible(quint16(year), month, day, hour, minute, second);
    };
    auto deviceClock = std::make_shared<DateTimeCodec>(
        dateEdit, nullptr, QVector<DateTimeCodec::TimeEditor>{{clock, nullptr}}, DateCodec::Parts{Year, Month, Day, 2000},
        TimeCodec::Parts{Hour, Minute, Second}, clockShown);
    // Takes the date as read from the record rather than from the editor, whose range could have
    // changed it.
    deviceClock->onDateRead([this](const QDate& d) {
        if (fozmar())
            persianDate->setText(GeneralRules::persianText(d));
    });
    // Kept for timeAdd, which asks whether the loaded record reaches as far as the clock.
    m_clockBinding = &binder().bind(deviceClock, F::block(m_general, Clock));

    // DST start and end: the date rule's date, and the time both rules
    // share, which each rule's editor stores while its rule is chosen.
    const auto dstShown = [this](int, int month, int day, int hour, int minute, int second) {
        // The fixed year 2000 keeps the record's own year out of the test: an odd year does not
        // hide a usable month, day and time.
        return fozmar() || GeneralRules::plausible(2000, month, day, hour, minute, second);
    };
    const auto byDate = [this] { return dateRule(); };
    // One end of the daylight saving period: its record field, the date editor, and the two time
    // editors that show the same stored time.
    struct Side
    {
        RecordField field;
        DateEdit* date;
        TimeEdit* ruleTime;
        TimeEdit* weekTime;
    };
    for (const Side& s : {Side{DstStart, dateStart, dateStartTime, weekStartTime}, Side{DstEnd, dateEnd, dateEndTime, weekEndTime}}) {
        // The part offsets are the same for start and end; part() places them inside the side's
        // own field. Years count from 2000, so 2025 is held as 25.
        const DateCodec::Parts date{s.field.part(DstYear), s.field.part(DstMonth), s.field.part(DstDay), 2000};
        const TimeCodec::Parts time{s.field.part(DstHour), s.field.part(DstMinute), s.field.part(DstSecond)};
        // Both time editors are tied to the same three bytes. Their conditions are opposites, so
        // exactly one of them stores and the hidden rule's time cannot overwrite the chosen one's.
        binder().bind(std::make_shared<DateTimeCodec>(
                          s.date, byDate, QVector<DateTimeCodec::TimeEditor>{{s.ruleTime, byDate}, {s.weekTime, weekRule}},
                          date, time, dstShown),
                      F::block(m_general, s.field));
    }
}

// Meant to run once per page: a second run would append the texts again and connect the handlers
// twice. The signals are connected last because the first text added to an empty list already
// moves its index from -1 to 0, which would call the handlers too early.
void GeneralPage::OnInitDlg()
{
    addTexts(dateFormat, {146, 147, 148});
    addTexts(timeFormat, {1524, 1523});
    addTexts(list1823, {1493, 1494});
    // The list stays hidden but is filled, because its row in the current layout is bound and
    // needs positions to select.
    m_label1823->hide();
    list1823->hide();
    amPm->hide();

    addTexts(dstRule, {139, 142});
    addTexts(dstList, {1520, 1521});
    for (ComboBox* month : {weekStart[0], weekEnd[0]})
        for (int t = 1553; t <= 1564; ++t)
            month->addItem(LoadStringFromID(t));
    for (ComboBox* week : {weekStart[1], weekEnd[1]})
        for (int t : kWeekTexts)
            week->addItem(LoadStringFromID(t));
    for (ComboBox* weekday : {weekStart[2], weekEnd[2]})
        for (int t = 1532; t <= 1538; ++t)
            weekday->addItem(LoadStringFromID(t));

    // The choices depend on device class and edition, so the rules supply them in stored order.
    for (int t : GeneralRules::list135Texts(deviceClass, facts().editions))
        list135->addItem(LoadStringFromID(t));

    addTexts(list154, {1493, 1494});
    // Only variants 2 and 3 show this list; elsewhere it keeps its texts and its rows while
    // hidden.
    if (analysisVariant != 2 && analysisVariant != 3) {
        m_label154->hide();
        list154->hide();
    }

    const QDate first = fozmar() ? QDate(1000, 1, 1) : QDate(2000, 1, 1);
    for (DateEdit* d : {dateEdit, dateStart, dateEnd}) {
        // Setting a range can move a date that lies outside it. With signals blocked this does not
        // reach OnTimeChanged as if someone had picked a date.
        QSignalBlocker block(d);
        d->setDateRange(first, QDate(2036, 12, 31));
    }
    // Called by hand because the lists are not connected yet; without this the groups and date
    // editors would not match the first entries.
    OnCbnSelchangeDstmode();
    OnCbnSelchangeDateformat();

    // An empty host in the rules' list marks the place of the user defined entry.
    for (const QString& host : GeneralRules::serverHosts(ntp()))
        ntpServer->addItem(host.isEmpty() ? userDefinedText() : host);
    ntpServer->setCurrentIndex(0);
    for (const char* zone : kTimeZones)
        timeZone->addItem(QString::fromLatin1(zone));
    timeZone->setCurrentIndex(0);

    if (deviceClass == DeviceKind::IpCamera)
        for (QWidget* w : {static_cast<QWidget*>(m_label133), static_cast<QWidget*>(language),
                           static_cast<QWidget*>(m_label134), static_cast<QWidget*>(flag),
                           static_cast<QWidget*>(m_label135), static_cast<QWidget*>(list135)})
            w->hide();

    connect(timeFormat, qOverload<int>(&QComboBox::currentIndexChanged), this, &GeneralPage::OnCbnSelchangeTimeformat);
    connect(dateFormat, qOverload<int>(&QComboBox::currentIndexChanged), this, &GeneralPage::OnCbnSelchangeDateformat);
    connect(dstRule, qOverload<int>(&QComboBox::currentIndexChanged), this, &GeneralPage::OnCbnSelchangeDstmode);
    // QGroupBox sends clicked for the user's tick, not for setChecked, so a load does not run this
    // handler.
    connect(dstGroup, &QGroupBox::clicked, this, &GeneralPage::OnBnClickedCheckDst);
    connect(clock, &QTimeEdit::timeChanged, this, &GeneralPage::OnDtnDatetimechangeTime);
    connect(syncButton, &QPushButton::clicked, this, &GeneralPage::OnBnClickedButtonPc);
    connect(ntpServer, qOverload<int>(&QComboBox::currentIndexChanged), this, &GeneralPage::UserDefined);
}

// A load that leaves a list at the index it had sends no change signal, so the name field, the
// am/pm field and the clock's format are brought into line here.
void GeneralPage::recordsShown()
{
    UserDefined(ntpServer->currentIndex());
    OnCbnSelchangeTimeformat();
}

// Refuses a period that runs backwards and dates the record cannot hold. It returns Failed at the
// first problem, so one save reports one thing.
PageResult GeneralPage::checkBeforeSave()
{
    if (dateRule()
        && GeneralRules::startsAfterEnd(dateStart->date(), dateStartTime->time(), dateEnd->date(), dateEndTime->time())) {
        // The answer decides only whether the end is moved onto the start. The save stops either
        // way, so the user sees the changed end before saving again.
        if (!questions().ask(LoadStringFromID(153), LoadStringFromID(1631))) {
            dateEnd->setDate(dateStart->date());
            dateEndTime->setTime(dateStartTime->time());
        }
        return PageResult::Failed;
    }
    // The record counts years from 2000: an earlier one (which edition
    // FOZMAR's editors accept) would go out as a huge year.
    const std::pair<DateEdit*, int> dates[] = {{dateEdit, 128}, {dateStart, 140}, {dateEnd, 141}};
    for (const auto& [date, label] : dates) {
        // The page's own date is checked each time, but the two period dates only under the date
        // rule, since otherwise they are not stored.
        if ((date != dateEdit && !dateRule()) || GeneralRules::yearFits(date->date()))
            continue;
        // The label doubles as the field's name in the message, so its trailing colons come off:
        // "Date:" becomes "Date".
        QString name = LoadStringFromID(label).trimmed();
        while (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        setNotice(LoadStringFromID(4854).arg(name));
        date->setFocus(Qt::OtherFocusReason);
        return PageResult::Failed;
    }
    return PageResult::Done;
}

// Runs on the block after the bindings have stored into it. The reference gives direct access, so
// the changes here are what goes out. An older record keeps its other bytes and leaves early;
// clearing by owned() fits the current layout alone.
void GeneralPage::recordsStored()
{
    QByteArray& r = m_general.block();
    if (olderRecord()) {
        // The short forms' own sizes, as the page keeps its working blocks.
        RecordBytes::write(r, GeneralRecord::OlderClockPartSize, GeneralRecord::OlderClockPart);
        RecordBytes::write(r, GeneralRecord::OlderNtpPartSize, GeneralRecord::OlderNtpPart);
        return;
    }
    // The current record goes back rebuilt from the page's own fields.
    for (int at = 0; at < r.size(); ++at)
        if (!owned(at))
            r[at] = '\0';
    // A record shorter than the layout goes back at the size it came, and
    // its size word must say so.
    const int came = std::max(m_general.blockCame(), GeneralRecord::SizeWord.end());
    // The size is held between two bounds. A block of 100 bytes says 100, a longer one than
    // CurrentSize says CurrentSize, and one too short for the size word itself counts as reaching
    // that word's end.
    RecordBytes::write(r, GeneralRecord::SizeWord, quint32(std::min(CurrentSize, came)));
}

// Runs once a second while the timer is on, also before the first load, when the clock shown is
// the computer's.
void GeneralPage::timeAdd()
{
    // A record without the clock's bytes holds no clock of the device's:
    // the one shown stands still, and a Save has nothing of it to refuse.
    if (m_general.loaded() && !binder().reaches(*m_clockBinding, 0))
        return;
    // Without the block each tick would reach OnDtnDatetimechangeTime and mark the clock as
    // changed by the user, and a save would then set the device's clock.
    QSignalBlocker block(clock);
    clock->setTime(clock->time().addSecs(1));
    // The tick is no edit, but it crosses noon and midnight.
    showAmPm();
}

void GeneralPage::OnTimeChanged(const QDate& date)
{
    if (fozmar())
        persianDate->setText(GeneralRules::persianText(date));
}

// The first change only arms the flag; from the second on, a change marks the clock as set and the
// changed byte goes out with the save. Ticks do not arrive here, as timeAdd blocks them.
void GeneralPage::OnDtnDatetimechangeTime()
{
    OnCbnSelchangeTimeformat();
    if (m_firstClockChange)
        m_changeTime = 1;
    m_firstClockChange = true;
}

// Position 0 is the 24-hour form. Any other index, -1 for no selection included, takes the 12-hour
// form, where 13:05:00 reads 01:05:00 with its am/pm mark.
void GeneralPage::OnCbnSelchangeTimeformat()
{
    if (timeFormat->currentIndex() == 0) {
        clock->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        amPm->hide();
        return;
    }
    showAmPm();
    amPm->show();
    clock->setDisplayFormat(QStringLiteral("hh:mm:ss a"));
}

// Hours 0 to 11 take text 1485 and 12 to 23 text 1486, so half past midnight is 1485.
void GeneralPage::showAmPm()
{
    // Noon is 12 pm: the field says what the clock beside it says.
    amPm->setText(LoadStringFromID(clock->time().hour() < 12 ? 1485 : 1486));
}

void GeneralPage::OnCbnSelchangeDateformat()
{
    const int index = dateFormat->currentIndex();
    // An empty selection is -1 and must not index the format table; the editors then keep the
    // format they had.
    if (index < 0 || index > 2)
        return;
    for (DateEdit* d : {dateEnd, dateStart, dateEdit})
        d->setDisplayFormat(QString::fromLatin1(kDateFormats[index]));
}

// Opens one rule's group and closes the other's. The closed group keeps its values, so switching
// back shows them again.
void GeneralPage::OnCbnSelchangeDstmode()
{
    weekGroup->setEnabled(!dateRule());
    dateGroup->setEnabled(dateRule());
}

void GeneralPage::OnBnClickedCheckDst()
{
    // A checkable QGroupBox switches its children along with its tick, so the rule is applied
    // again to leave just the chosen group open.
    if (dstGroup->isChecked())
        OnCbnSelchangeDstmode();
}

void GeneralPage::OnBnClickedButtonPc()
{
    // Set directly, because the clock's signal cannot be relied on: the first change only arms the
    // flag, and an unchanged time sends none.
    m_changeTime = 1;
    const QDateTime now = TQSeam<TQClock>::one().now();
    {
        QSignalBlocker block(dateEdit);
        dateEdit->setDate(now.date());
    }
    // Left unblocked, so that the handler also brings the am/pm field up to date. The time comes
    // from the same reading as the date, which keeps the pair right across midnight.
    clock->setTime(now.time());
    // Saved as the dialog saves: the right is checked and the result shown.
    if (m_host)
        m_host->requestSave();
}

void GeneralPage::UserDefined(int index)
{
    // The name field belongs to the fourth entry; any other index hides it, -1 included. Hiding
    // does not clear the text, so it is there again when the entry is chosen back.
    serverName->setVisible(index == 3);
}
