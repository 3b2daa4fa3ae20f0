/*
 * Restores factory defaults in two separate ways: ticked categories go out as a record on Save,
 * and ticked cameras as a request from the page's own button. For a Save, checkBeforeSave notes
 * the ticked names and asks the operator, saved clears the ticks after success, and saveOutcome
 * words the result from what checkBeforeSave stored in m_restoring and m_declined. OnInitDlg fits
 * the boxes to the device through LoadDefaultRules. The camera request bypasses the record and the
 * Save steps altogether; the page only remembers that one was sent, so that its destructor can
 * withdraw.
 */
#include "LoadDefaultPage.h"

#include "LoadDefaultRecord.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <QTQAdapterEvents.h>
#include <RemoteTestCall.h>
#include <SentCheckCodec.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtEndian>

namespace {
using F = RecordBinder;
constexpr int kCategoryTexts[LoadDefaultRules::Categories] = {246, 247, 248, 249, 250, 251, 252, 2164};
constexpr int kChannelColumns = 8;
} // namespace

LoadDefaultPage::LoadDefaultPage(QWidget* parent)
    : RecordPage(parent),
      selectAllBox(new CheckBox(this)),
      channelGroup(new QGroupBox(this)),
      restoreButton(new QPushButton(this)),
      m_defaults(addRecords(ParamType::LoadDefault, ParamRecords::blockOnly(RecordSize)))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(639));
    // Nothing is read: the record is the boxes, written whole.
    m_defaults.setQueried(false);

    selectAllBox->setText(LoadStringFromID(245));
    auto* categories = new QGroupBox(this);
    auto* categoryGrid = new QGridLayout(categories);
    for (int c = 0; c < LoadDefaultRules::Categories; ++c) {
        auto* box = new CheckBox(categories);
        box->setText(LoadStringFromID(kCategoryTexts[c]));
        // Four boxes to a line: the fifth category, index 4, starts the second line.
        categoryGrid->addWidget(box, c / 4, c % 4);
        categoryBoxes.append(box);
        // clicked does not fire on setChecked, so ticking boxes from selectAll or clearTicks does
        // not run selectOther.
        connect(box, &QCheckBox::clicked, this, &LoadDefaultPage::selectOther);
        binder().bind(std::make_shared<SentCheckCodec>(box), F::block(m_defaults, LoadDefaultRecord::Categories[c]));
    }
    auto* channelGrid = new QGridLayout(channelGroup);
    for (int n = 1; n <= LoadDefaultRules::ChannelBoxes; ++n) {
        auto* box = new CheckBox(channelGroup);
        box->setText(LoadStringFromID(1487) + QString::number(n));
        // Stays disabled until OnInitDlg has judged the channel by its connect state.
        box->setEnabled(false);
        channelGrid->addWidget(box, (n - 1) / kChannelColumns, (n - 1) % kChannelColumns);
        channelBoxes.append(box);
        connect(box, &QCheckBox::clicked, this, &LoadDefaultPage::clickCheckbox);
    }
    // Hidden at first, because whether cameras are offered is known only once OnInitDlg looks at
    // the device.
    channelGroup->hide();
    restoreButton->setText(LoadStringFromID(2168));
    restoreButton->setEnabled(false);
    restoreButton->hide();

    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addWidget(selectAllBox);
    page->addWidget(categories);
    page->addWidget(channelGroup);
    page->addWidget(restoreButton, 0, Qt::AlignLeft);
    page->addStretch();

    connect(selectAllBox, &QCheckBox::clicked, this, &LoadDefaultPage::selectAll);
    connect(restoreButton, &QPushButton::clicked, this, &LoadDefaultPage::setIPCDefault);
}

LoadDefaultPage::~LoadDefaultPage()
{
    // Withdraw the page from a restore's answer still to come.
    if (m_restoreSent)
        RemoteTestCall::stop(this, {RestoreTestType});
}

// Gathers the facts anew on each call, so OnInitDlg and recordsShown each judge by the values of
// that moment.
LoadDefaultRules::Device LoadDefaultPage::device() const
{
    LoadDefaultRules::Device d;
    d.deviceClass = deviceClass;
    d.capability = facts().capability;
    d.ipcInfo = ipcInfo;
    d.tavol = facts().editions.tavol;
    return d;
}

void LoadDefaultPage::OnInitDlg()
{
    const LoadDefaultRules::Device d = device();
    for (int n = 1; n <= LoadDefaultRules::ChannelBoxes; ++n) {
        CheckBox* box = channelBoxes[n - 1];
        if (n > channelCount) {
            box->hide();
            continue;
        }
        const DevChnInfo* info = ipChannel(n - 1);
        // Channel numbers start at 1 and ipChannel counts from 0. A channel without info passes -1
        // as its connect state.
        box->setEnabled(LoadDefaultRules::channelEnabled(n, info ? info->bytes[DevChnInfo::ConnectState] : -1, d));
    }
    // Category numbers start at 1, so category 8 is box 7.
    categoryBoxes[7]->setVisible(LoadDefaultRules::categoryShown(8, d));
    const bool cameras = LoadDefaultRules::camerasOffered(d);
    channelGroup->setVisible(cameras);
    restoreButton->setVisible(cameras);
}

void LoadDefaultPage::recordsShown()
{
    // Only ever hides the box; a later read does not show it again. Hiding leaves its tick as it
    // is.
    if (!LoadDefaultRules::categoryShown(2, device()))
        categoryBoxes[1]->hide();
}

void LoadDefaultPage::startQuery(Done done)
{
    // There is nothing to read: Refresh starts the page afresh.
    clearTicks();
    RecordPage::startQuery(std::move(done));
}

QStringList LoadDefaultPage::restoredNames() const
{
    // A hidden box ticked by select-all counts: its byte goes all the same.
    QStringList names;
    for (CheckBox* box : categoryBoxes)
        if (box->isChecked())
            names.append(box->text());
    return names;
}

bool LoadDefaultPage::confirmed(const QString& names) const
{
    return questions().ask(LoadStringFromID(4910).arg(names), LoadStringFromID(244));
}

PageResult LoadDefaultPage::checkBeforeSave()
{
    // The names are kept because saved() clears the ticks, after which restoredNames() would find
    // none for saveOutcome.
    m_restoring = restoredNames();
    // With no category ticked the record goes all the same and nothing is
    // lost: no question then.
    m_declined = !m_restoring.isEmpty() && !confirmed(m_restoring.join(QStringLiteral(", ")));
    // m_declined is set afresh on each Save, so an earlier no does not carry over to the next one.
    return m_declined ? PageResult::Failed : PageResult::Done;
}

void LoadDefaultPage::saved(PageResult result)
{
    // After a failed Save the ticks stay, so the operator can try again without choosing anew.
    if (result == PageResult::Done)
        clearTicks();
}

QString LoadDefaultPage::saveOutcome(PageResult result) const
{
    // Must come before the test of the result: checkBeforeSave reports a no as Failed, which would
    // otherwise end in the empty text below.
    if (m_declined)
        return LoadStringFromID(4913);
    if (result != PageResult::Done)
        return QString();
    return m_restoring.isEmpty() ? LoadStringFromID(4912)
                                 : LoadStringFromID(4911).arg(m_restoring.join(QStringLiteral(", ")));
}

// Leaves the channel boxes alone, since they belong to the camera request and not to the record.
void LoadDefaultPage::clearTicks()
{
    for (CheckBox* box : categoryBoxes)
        box->setChecked(false);
    selectAllBox->setChecked(false);
}

void LoadDefaultPage::selectAll()
{
    for (CheckBox* box : categoryBoxes) {
        // The blocker keeps the boxes' change signals from reaching any listener while they all
        // follow the select-all box.
        QSignalBlocker block(box);
        box->setChecked(selectAllBox->isChecked());
    }
}

void LoadDefaultPage::selectOther()
{
    // Hidden boxes are counted too, so the select-all box reflects the whole list and not just the
    // boxes in view.
    QVector<bool> states;
    for (CheckBox* box : categoryBoxes)
        states.append(box->isChecked());
    QSignalBlocker block(selectAllBox);
    selectAllBox->setChecked(LoadDefaultRules::allChecked(states));
}

void LoadDefaultPage::clickCheckbox()
{
    // Any click on a channel box enables the button, whether it ticks or unticks.
    restoreButton->setEnabled(true);
}

void LoadDefaultPage::setIPCDefault()
{
    // Without the right to change parameters the operator gets a message and no request is built.
    if (!HaveParametersRight()) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    QVector<int> ticked;
    // Bounded twice because the device may report more channels than the page has boxes; the
    // numbers collected start at 1.
    for (int n = 1; n <= channelCount && n <= LoadDefaultRules::ChannelBoxes; ++n)
        if (channelBoxes[n - 1]->isChecked())
            ticked.append(n);
    // The request starts as 48 zero bytes, and only bytes 4 to 7 are filled, with the camera mask,
    // lowest byte first.
    QByteArray request(RestoreRequestSize, '\0');
    qToLittleEndian<quint32>(LoadDefaultRules::cameraMask(ticked), request.data() + 4);
    // The flag is never reset by a later send that fails: the answer to an earlier request may
    // still be on its way, and the destructor must then withdraw the page.
    RemoteTestCall::send(this, RestoreTestType, request, RestoreTimeoutMs,
                         [this](bool sent) { m_restoreSent = sent || m_restoreSent; });
}

void LoadDefaultPage::customEvent(QEvent* event)
{
    // The restore's answer is not shown.
    if (event->type() == QTQEvent::RemoteTest)
        return;
    RecordPage::customEvent(event);
}
