/*
 * Builds the form once and fits it to the device in OnInitDlg(), where the cloud kind decides the
 * record, the row left out and the binding function. OnInitDlg() has to run before the page is
 * read or saved, as m_cloud and m_cloudType are set there. The tests run through m_test: a
 * button's handler sends a request, and the reply comes back later as an event in customEvent().
 * There m_test parses it, an upgrade reply may lead to a toast or a second request, and the answer
 * is posted on.
 */
#include "CloudStoragePage.h"

#include "CloudRules.h"
#include "CloudStorageTest.h"
#include "NetTestRole.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <QTQAdapterEvents.h>
#include <RecScheduleBox.h>
#include <ScatteredCellsCodec.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so both test buttons exist before
// m_test receives them. The two lambdas lead from the test roles back to this page's handlers,
// which may ask the operator before anything is sent.
CloudStoragePage::CloudStoragePage(QWidget* parent)
    : RecordPage(parent),
      enable(new ComboBox(this)),
      subType(new ComboBox(this)),
      channels(new RecScheduleBox(this, 1, true)),
      option(new ComboBox(this)),
      switchList(new ComboBox(this)),
      textA(new LineEdit(this, 15)),
      textB(new LineEdit(this, 35)),
      activateButton(new QPushButton(LoadStringFromID(36), this)),
      emailButton(new QPushButton(LoadStringFromID(37), this)),
      upgradeButton(new QPushButton(LoadStringFromID(2142), this)),
      m_test(std::make_unique<CloudStorageTest>(
          this, activateButton,
          [this](RemoteTestRole::Started started) { OnBtnCloudStorageTest(std::move(started)); }, upgradeButton,
          [this](RemoteTestRole::Started started) { OnBtnUpgradeCloudStorage(std::move(started)); })),
      m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(26));

    channels->setFirstButtonText(LoadStringFromID(38));
    channels->setFirstButtonWidth(28);
    channels->setDragButtonSize(24, 23);
    channels->setStyleSheet(QStringLiteral(":checked {background-color: rgb(0, 100, 0); color: white;}"));
    channels->setStartIndex(1);

    m_grid->setContentsMargins(40, 0, 0, 0);
    m_grid->setVerticalSpacing(8);
    m_grid->setHorizontalSpacing(10);
    // Both arrays are indexed by grid row and must stay in step. OnInitDlg() relies on the
    // positions too: row 1 is the sub-type and row 6 is text B. Row 2, the channel box, gets no
    // fixed size.
    const int labels[] = {27, 34, 1489, 28, 29, 30, 35};
    QWidget* fields[] = {enable, subType, channels, option, switchList, textA, textB};
    for (int r = 0; r < 7; ++r) {
        m_labels[r] = new QLabel(LoadStringFromID(labels[r]), this);
        if (r != 2)
            m_labels[r]->setFixedSize(150, 23);
        if (r != 2)
            fields[r]->setFixedSize(180, 23);
        m_grid->addWidget(m_labels[r], r, 0);
        m_grid->addWidget(fields[r], r, 1, Qt::AlignLeft);
    }

    activateButton->setFixedHeight(23);
    emailButton->setFixedHeight(23);
    upgradeButton->setFixedSize(200, 23);
    auto* first = new QHBoxLayout;
    first->addSpacing(40);
    first->addWidget(activateButton);
    first->addSpacing(20);
    first->addWidget(emailButton);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addSpacing(40);
    second->addWidget(upgradeButton);
    second->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(40);
    page->addLayout(m_grid);
    page->addSpacing(30);
    page->addLayout(first);
    page->addSpacing(20);
    page->addLayout(second);
    page->addStretch();
    connect(enable, qOverload<int>(&QComboBox::currentIndexChanged), this, &CloudStoragePage::OnCurrentIndexChanged);
}

// Defined here because the header only declares CloudStorageTest, and the unique_ptr needs the
// complete type to delete it.
CloudStoragePage::~CloudStoragePage()
{
    // A dialog that closes stops its tests first; a page freed otherwise
    // still withdraws itself, so that no answer is posted to it.
    if (m_test)
        m_test->stop();
}

void CloudStoragePage::OnInitDlg()
{
    const RemoteDeviceFacts device = facts();
    // Has to come before the first call of extended(), which compares this value with 3. A
    // capability of 0x01060000 gives (0x01060000 >> 17) & 0xF = 3, the extended kind, and a
    // sub-type nibble of 1.
    m_cloudType = CloudRules::cloudType(device.capability);

    NetPageKit::fillSwitch(enable);
    for (int text : {1512, 1514, 1515, 1516, 1517, 1518, 1519})
        option->addItem(LoadStringFromID(text));
    option->setCurrentIndex(0);
    NetPageKit::fillSwitch(switchList);

    const bool ex = extended();
    if (ex) {
        for (const CloudRules::SubType& s : CloudRules::subTypes(CloudRules::subTypeNibble(device.capability)))
            subType->addItem(LoadStringFromID(s.text), s.value);
        // A nibble above 2 yields no sub-types, and the empty list is left without a selection.
        subType->setCurrentIndex(subType->count() > 0 ? 0 : -1);
    }
    // Each kind leaves one row out: the sub-type, or text B.
    const int unusedRow = ex ? 6 : 1;
    QWidget* unused = ex ? static_cast<QWidget*>(textB) : static_cast<QWidget*>(subType);
    for (QWidget* w : {static_cast<QWidget*>(m_labels[unusedRow]), unused}) {
        m_grid->removeWidget(w);
        w->hide();
    }

    // The smaller record holds channels 1-32 only: a device with more shows
    // those, and a save never writes a mask for cells it could not show.
    channels->setDragButtonCount(ex ? channelCount : std::min(channelCount, 32));

    // One of the two records is added, with the size that belongs to its type. m_cloud must be set
    // before the binding functions run, as they take their fields from it.
    m_cloud = &addRecords(ex ? ParamType::CloudStorageEx : ParamType::CloudStorage,
                          ParamRecords::blockOnly(ex ? CloudRules::StorageExSize : CloudRules::StorageSize));
    m_cloud->setRequest(ParamRecords::Request::None);
    if (ex)
        bindExtended();
    else
        bindBasic();
    // Called directly because the combo box signals only a change of index, so the other controls
    // would otherwise not be sure to match the current choice.
    OnCurrentIndexChanged(enable->currentIndex());
}

void CloudStoragePage::bindBasic()
{
    using F = RecordBinder;
    namespace R = CloudStorageRecord;
    binder().choice(enable, F::block(*m_cloud, R::Enable));
    binder().mask(channels, F::block(*m_cloud, R::Channels));
    binder().choice(option, F::block(*m_cloud, R::Option));
    binder().choice(switchList, F::block(*m_cloud, R::Switch));
    NetPageKit::text(binder(), textA, F::block(*m_cloud, R::TextA));
    NetPageKit::text(binder(), textB, F::block(*m_cloud, R::TextB));
}

void CloudStoragePage::bindExtended()
{
    using F = RecordBinder;
    namespace R = CloudStorageExRecord;
    binder().choice(enable, F::block(*m_cloud, R::Enable));
    binder().choiceData(subType, F::block(*m_cloud, R::SubType));
    // Channels the device does not have keep their bits.
    QVector<RecordField> words{R::FirstWord};
    // Word 0 is FirstWord, which lies apart from the others, so the loop starts at 1 and shifts
    // the index: w = 1 takes MoreWords[0], channels 33-64. The order of this list ties the box's
    // words to their places in the record.
    for (int w = 1; w < RecScheduleBox::Words; ++w)
        words.append(R::MoreWords[w - 1]);
    binder().bind(std::make_shared<ScatteredCellsCodec>(channels, words), F::block(*m_cloud, R::ChannelWords));
    binder().choice(option, F::block(*m_cloud, R::Option));
    binder().choice(switchList, F::block(*m_cloud, R::Switch));
    NetPageKit::text(binder(), textA, F::block(*m_cloud, R::TextA));
}

void CloudStoragePage::OnCurrentIndexChanged(int index)
{
    // A combo box reports -1 when it has no selection; the controls then keep their state.
    if (index < 0)
        return;
    const bool on = index != 0;
    // The enable box itself is not in this list, so the operator can switch the storage on again.
    for (QWidget* w : {static_cast<QWidget*>(option), static_cast<QWidget*>(switchList),
                       static_cast<QWidget*>(subType), static_cast<QWidget*>(textA), static_cast<QWidget*>(textB),
                       static_cast<QWidget*>(channels), static_cast<QWidget*>(activateButton),
                       static_cast<QWidget*>(emailButton), static_cast<QWidget*>(upgradeButton)})
        w->setEnabled(on);
}

// The order matters: the enable choice sets the channel box as a whole, then its cells are freed
// from any earlier limit before the four-channel limit is worked out for the values now shown.
void CloudStoragePage::recordsShown()
{
    OnCurrentIndexChanged(enable->currentIndex());
    if (extended())
        return;
    // The smaller record keeps at most four channels: cells beyond four
    // rest once four are chosen, and the whole-row button with them.
    for (int i = 0; i < channels->count(); ++i)
        channels->cell(i)->setEnabled(true);
    channels->setOnlySupport4Param(true);
    channels->firstButtonStatusChange();
    channels->RefreshStatus(1);
}

PageResult CloudStoragePage::checkBeforeSave()
{
    if (!extended())
        return PageResult::Done;
    // Only the first word is counted, so channels from 33 on do not add to the limit. With the
    // first option on a device whose hybrid value is 0, a word of 0x0F (four channels) passes and
    // 0x1F (five) fails the save after the message.
    if (CloudRules::tooManyChannels(quint32(channels->getData()[0]), option->currentIndex(), facts().hybrid)) {
        Msg() << LoadStringFromID(1772);
        return PageResult::Failed;
    }
    return PageResult::Done;
}

void CloudStoragePage::startQuery(Done done)
{
    // A read ends in attach(), which puts a fresh answer in place of the current one, so a read is
    // refused while an answer is pending.
    if (m_test->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    CloudStorageTest* test = m_test.get();
    RecordPage::startQuery(NetTestRole::afterRead(
        this, [test](NetTestRole::Attached attached) { test->attach(std::move(attached)); }, std::move(done)));
}

QVector<RemoteTestRole*> CloudStoragePage::remoteTests()
{
    return {m_test.get(), m_test->upgradeRole()};
}

void CloudStoragePage::OnBtnCloudStorageTest(RemoteTestRole::Started started)
{
    m_test->send(CloudRules::ActivateType, QByteArray(), TestTimeoutMs, std::move(started));
}

bool CloudStoragePage::confirmUpgrade(int text)
{
    return questions().confirm(LoadStringFromID(text));
}

void CloudStoragePage::OnBtnUpgradeCloudStorage(RemoteTestRole::Started started)
{
    // The question comes before send(), so declining leaves the previous answer and the waiting
    // flags untouched.
    if (!confirmUpgrade(2141)) {
        started(2);
        return;
    }
    m_test->send(CloudRules::UpgradeType, CloudRules::upgradeRequest(1), TestTimeoutMs, std::move(started));
}

void CloudStoragePage::SendUpgradeRequest()
{
    // Declining here leaves the first upgrade answer in place, and customEvent() goes on to post
    // it.
    if (!confirmUpgrade(2136))
        return;
    // Not sent: the answer stays empty and the dialog says none came.
    QPointer<CloudStoragePage> self(this);
    // A request that went out needs nothing here, because its reply arrives through customEvent().
    // The guarded pointer covers a page freed before the callback runs.
    m_test->send(CloudRules::UpgradeType, CloudRules::upgradeRequest(2), TestTimeoutMs, [self](int sent) {
        if (self && sent != 0)
            self->postTestAnswer();
    });
}

void CloudStoragePage::CloudStorageStopTest()
{
    m_test->stop();
}

// On cloud kind 3 this box is hidden and not bound to the record, so its text does not come from
// the device.
QString CloudStoragePage::receiver() const
{
    return textB->text();
}

void CloudStoragePage::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    QPointer<CloudStoragePage> self(this);
    // Refused after a stop(), for an unrelated type, or for an empty answer when nothing waits;
    // the event then ends here without reaching the base class.
    if (!m_test->take(*static_cast<QAlaramEvent*>(event)))
        return;
    // An answer without data has type 0, so a lost connection skips this branch even if an upgrade
    // was waiting. Stage 1 with status bytes 02 00 00 00 reads as status 2 and asks for the second
    // request.
    if (m_test->answer().type == CloudRules::UpgradeType) {
        const CloudRules::UpgradeStep step = CloudRules::upgradeStep(m_test->upgradeStage(), m_test->upgradeStatus());
        if (step.askSecond)
            SendUpgradeRequest(); // a modal box: the page may be gone after it
        else if (step.toast)
            Msg() << LoadStringFromID(step.toast);
    }
    // If the second request was sent, send() has already replaced the first answer, so the one
    // posted here is the new exchange's.
    if (self)
        postTestAnswer();
}
