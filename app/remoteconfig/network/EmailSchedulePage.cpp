/*
 * Shows and edits the hours of one channel and weekday out of a single record that holds them all.
 * The constructor builds the widgets and binds each of the three hour rows to an entry looked up
 * anew through shownEntry; OnInitDlg then fills the lists and connects the signals. Changing the
 * weekday or copying follows one order: store the rows into the block, change the choice or the
 * block, then show the rows again. The shown channel, m_weekday and the block are the state these
 * steps share.
 */
#include "EmailSchedulePage.h"

#include "EmailScheduleRules.h"

#include <CXmlLanguage.h>
#include <CellWordsCodec.h>
#include <ChosenPartCodec.h>
#include <RecScheduleBox.h>
#include <TqComboBox.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* emailScheduleSwatch(QWidget* parent, const QColor& colour)
{
    // A label leaves its background to the parent unless auto-fill is on, so the palette colour
    // would not be painted without it.
    auto* swatch = new QLabel(parent);
    swatch->setFixedSize(35, 20);
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colour);
    swatch->setPalette(p);
    return swatch;
}

} // namespace

// weekdays and copyWeekdaysButton start as null because their parent, the group box, is only
// created in the body.
EmailSchedulePage::EmailSchedulePage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyChannelsButton(new QPushButton(LoadStringFromID(67), this)),
      weekdays(nullptr),
      copyWeekdaysButton(nullptr),
      returnButton(new QPushButton(LoadStringFromID(68), this)),
      m_schedule(addRecords(ParamType::EmailSchedule, ParamRecords::blockOnly(EmailScheduleRules::RecordSize)))
{
    infoLabel->setText(LoadStringFromID(61));
    // The page keeps one block with the entries of all its channels, so the request asks for all
    // of them and not just the shown one.
    m_schedule.setRequest(ParamRecords::Request::AllChannels);

    auto* group = new QGroupBox(this);
    group->setFixedHeight(300);
    weekdays = new TqComboBox(group);
    copyWeekdaysButton = new QPushButton(LoadStringFromID(67), group);
    auto* channelLabel = new QLabel(LoadStringFromID(1487), this);
    auto* weekdayLabel = new QLabel(LoadStringFromID(62), group);
    for (QLabel* l : {channelLabel, weekdayLabel})
        l->setFixedSize(110, 23);
    channels->setFixedSize(170, 23);
    weekdays->setFixedSize(170, 23);
    copyChannelsButton->setFixedSize(180, 23);
    copyWeekdaysButton->setFixedSize(180, 23);
    returnButton->setFixedSize(90, 23);

    const bool qelu = facts().editions.qelu;
    struct Kind
    {
        QColor colour;
        int text;
        const char* sheet;
        const char* qeluSheet;
    };
    // The index in this table is the kind number that shownEntry takes, and it also numbers
    // swatches, legends and rows; reordering the lines would put a legend beside another kind's
    // hours.
    const Kind kinds[3] = {
        // Each chosen hour's digits in the colour that reads on its ground.
        {QColor(0, 170, 0), 64, ":checked {background-color: green; color: white;}",
         ":checked {background-color: yellow; color: black;}"},
        {QColor(255, 255, 0), 63, ":checked {background-color: yellow; color: black;}",
         ":checked {background-color: red; color: black;}"},
        {QColor(255, 0, 0), 66, ":checked {background-color: rgb(255, 0, 0); color: black;}",
         ":checked {background-color: rgb(255, 187, 0); color: black;}"},
    };
    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(6, 6, 6, 6);
    inside->setSpacing(0);
    inside->addSpacing(20);
    auto* weekdayRow = new QHBoxLayout;
    weekdayRow->setSpacing(0);
    weekdayRow->addSpacing(45);
    weekdayRow->addWidget(weekdayLabel);
    weekdayRow->addWidget(weekdays);
    weekdayRow->addSpacing(15);
    weekdayRow->addWidget(copyWeekdaysButton);
    weekdayRow->addStretch();
    inside->addLayout(weekdayRow);
    for (int k = 0; k < 3; ++k) {
        swatches[k] = emailScheduleSwatch(group, kinds[k].colour);
        legends[k] = new QLabel(k == 2 && qelu ? QStringLiteral("Warning") : LoadStringFromID(kinds[k].text), group);
        legends[k]->setFixedSize(110, 23);
        rows[k] = new RecScheduleBox(group, 1, false);
        rows[k]->setDragButtonCount(EmailScheduleRules::Hours);
        rows[k]->setStartIndex(0);
        rows[k]->setDragButtonSize(24, 23);
        rows[k]->setFirstButtonText(LoadStringFromID(65));
        rows[k]->setFirstButtonWidth(28);
        rows[k]->setStyleSheet(QString::fromLatin1(qelu ? kinds[k].qeluSheet : kinds[k].sheet));
        auto* legend = new QHBoxLayout;
        legend->setSpacing(0);
        legend->addSpacing(6);
        legend->addWidget(swatches[k]);
        legend->addSpacing(4);
        legend->addWidget(legends[k]);
        legend->addStretch();
        inside->addSpacing(30);
        inside->addLayout(legend);
        inside->addSpacing(3);
        inside->addWidget(rows[k]);
    }
    inside->addSpacing(100);

    auto* channelRow = new QHBoxLayout;
    channelRow->setSpacing(0);
    channelRow->addSpacing(52);
    channelRow->addWidget(channelLabel);
    channelRow->addWidget(channels);
    channelRow->addSpacing(15);
    channelRow->addWidget(copyChannelsButton);
    channelRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(returnButton);
    bottom->addSpacing(30);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(channelRow);
    page->addSpacing(10);
    page->addWidget(group);
    page->addSpacing(6);
    page->addLayout(bottom);
    page->addStretch();

    // The rows stand for the entries of the shown channel and weekday, so
    // their words move with the two lists: the whole record is declared, and
    // each row shows and stores the entry the lists choose.
    for (int k = 0; k < 3; ++k) {
        // The lambda keeps k by value, since it runs long after this loop has ended, and asks
        // shownEntry for the current offset on each call. A negative offset becomes None, so a row
        // without an entry is tied to no word of the record.
        auto hours = std::make_shared<CellWordsCodec>(rows[k], 0);
        binder().bind(std::make_shared<ChosenPartCodec>(hours,
                                                        [this, k] {
                                                            const int at = shownEntry(k);
                                                            return at < 0 ? ChosenPartCodec::None
                                                                          : RecordField::u32(at);
                                                        }),
                      RecordBinder::block(m_schedule, RecordField::bytes(0, EmailScheduleRules::RecordSize)));
    }
}

void EmailSchedulePage::OnInitDlg()
{
    // The list position serves as the weekday number in the record, so the days must be added in
    // order: position 3 shows text 1535 and selects weekday 3.
    for (int d = 0; d < EmailScheduleRules::Weekdays; ++d)
        weekdays->addItem(LoadStringFromID(1532 + d));
    weekdays->setCurrentIndex(0);
    m_weekday = 0;
    const RemoteDeviceFacts device = facts();
    // The second kind appears when the device has alarm inputs or bit 0 of the login reply's
    // Flags247 byte is set. pServerInfo may be null, in which case the inputs alone decide. Hiding
    // touches the widgets only; the row's binding stays.
    const bool secondKind = device.alarmInputs != 0
                            || (pServerInfo && (pServerInfo->rsp.byte(LoginReplyField::Flags247) & 0x01));
    for (QWidget* w : {static_cast<QWidget*>(legends[1]), static_cast<QWidget*>(swatches[1]),
                       static_cast<QWidget*>(rows[1])})
        w->setVisible(secondKind);
    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, ChannelRows::Options{true, false, false});
    rebuildChannelRows();
    // Connected after the list is filled, so adding the days does not run the slot. qOverload
    // picks the signal that carries the index, as Qt 5 has a second one with the text.
    connect(weekdays, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EmailSchedulePage::OnCbnSelchangeComboChooseweekday);
    connect(copyChannelsButton, &QPushButton::clicked, this, &EmailSchedulePage::copyWindows);
    connect(copyWeekdaysButton, &QPushButton::clicked, this, &EmailSchedulePage::weekCopy);
}

int EmailSchedulePage::listedChannels() const
{
    // Keeps the count within the record: 40 channels give 32, and a negative count gives 0.
    return std::clamp(channelCount, 0, EmailScheduleRules::MaxChannels);
}

QVector<ChannelRow> EmailSchedulePage::channelRows() const
{
    // The record has no entries past the 32nd channel.
    QVector<ChannelRow> rows = RecordPage::channelRows();
    if (rows.size() > EmailScheduleRules::MaxChannels)
        rows.resize(EmailScheduleRules::MaxChannels);
    return rows;
}

int EmailSchedulePage::shownEntry(int kind) const
{
    // Kinds 0 and 1 need a listed channel, so an empty list or a channel number outside the record
    // gives -1. Kind 2 belongs to the whole device and skips this test, which leaves its row
    // usable with no channel chosen.
    if (kind != 2 && (channels->count() == 0 || shownChannel() < 0 || shownChannel() >= listedChannels()))
        return -1;
    return EmailScheduleRules::entryAt(kind, channelCount, shownChannel(), m_weekday);
}

void EmailSchedulePage::OnCbnSelchangeComboChooseweekday(int index)
{
    // A cleared list reports -1, which is no weekday, and choosing the shown day again changes
    // nothing.
    if (index < 0 || index == m_weekday)
        return;
    // The rows find their entry through m_weekday, so they must be stored before it changes. Going
    // from day 0 to day 3 in the other order would write day 0's hours over day 3's. Before a
    // record is loaded only the choice moves.
    if (m_schedule.loaded())
        storeShown();
    m_weekday = index;
    if (m_schedule.loaded())
        showRecords();
}

void EmailSchedulePage::copyWindows()
{
    copyDialog().open(copyChannelsButton, PageCopy::Corner::TopRight, listedChannels(), ~quint64(0), shownChannel(),
                      [this](const QVector<int>& checked) {
                          // Runs with the channels ticked in the dialog. Without channels or a
                          // loaded record there is nothing to copy from.
                          if (channelCount == 0 || !m_schedule.loaded())
                              return;
                          // The copy works on the block, not on the widgets, so hours just edited
                          // must be stored first or the old ones would be copied. The rows are
                          // then filled again from the changed block.
                          storeShown();
                          EmailScheduleRules::copyChannels(m_schedule.block(), channelCount, shownChannel(), checked);
                          showRecords();
                          // With nothing ticked no other channel was a target, so the copy reports
                          // no edit.
                          if (!checked.isEmpty())
                              postEdited();
                      });
}

void EmailSchedulePage::weekCopy()
{
    copyDialog().openWeekdays(copyWeekdaysButton, PageCopy::Corner::TopRight, -1,
                              [this](const QVector<int>& checked) {
                                  if (channelCount == 0 || !m_schedule.loaded())
                                      return;
                                  // Same order as in copyWindows, but the source is m_weekday of
                                  // the shown channel and the targets are the ticked weekdays.
                                  // Both are read when the dialog answers, not when it opens.
                                  storeShown();
                                  EmailScheduleRules::copyWeekdays(m_schedule.block(), channelCount, shownChannel(),
                                                                   m_weekday, checked);
                                  showRecords();
                                  if (!checked.isEmpty())
                                      postEdited();
                              });
}
