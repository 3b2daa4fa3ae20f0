/*
 * Shows and edits the composite stream's record through binder rules, and lays out the cells of
 * the 32 positions screen by screen. OnInitDlg prepares the page: it reads the device's facts,
 * creates the cells, builds the grid, fills the lists and binds the widgets last, since the
 * bindings need the lists in place. The cells are created once; a change of layout or screen takes
 * them out of the grid and places others, driven by m_layout and m_screen. After a successful
 * save, saved brings the stored device's channel count into line.
 */
#include "ZeroChannelPage.h"

#include "ZeroChannelChoices.h"
#include "ZeroChannelRecord.h"

#include <CXmlLanguage.h>
#include <FilledChoiceCodec.h>
#include <TQDevice.h>

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {


// Starts hidden because a frame stays a child of the screen area whether it is in the grid or not;
// CreateSpliteScreen shows it once it has a place.
QFrame* zeroGreyFrame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(100, 100, 100));
    f->setPalette(p);
    f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    f->hide();
    return f;
}

} // namespace

ZeroChannelPage::ZeroChannelPage(QWidget* parent, TQDevice* device)
    : RecordPage(parent),
      onOff(new GroupBox(this)),
      m_zero(addRecords(ParamType::ZeroChannel, ParamRecords::blockOnly(96))),
      m_device(device)
{
    infoLabel->setText(LoadStringFromID(398));
    onOff->setTitle(LoadStringFromID(1494));
    onOff->setCheckable(true);
    auto* params = new QGroupBox(QStringLiteral("Zero-channel Param"), onOff);
    auto* split = new QGroupBox(QStringLiteral("Splite Screen Param"), onOff);
    firstChoice = new ComboBox(params);
    auto* unused = new ComboBox(params);
    bitRate = new ComboBox(params);
    frameRate = new ComboBox(params);
    layout = new ComboBox(split);
    interval = new ComboBox(split);
    auto form = [](QGroupBox* group) {
        auto* f = new QFormLayout(group);
        f->setContentsMargins(8, 8, 8, 8);
        return f;
    };
    auto row = [](QFormLayout* f, const QString& text, QComboBox* box) {
        auto* label = new QLabel(text);
        label->setFixedSize(100, 23);
        box->setFixedSize(135, 23);
        f->addRow(label, box);
        return label;
    };
    QFormLayout* paramForm = form(params);
    row(paramForm, LoadStringFromID(233), firstChoice);
    QLabel* unusedLabel = row(paramForm, LoadStringFromID(255), unused);
    row(paramForm, LoadStringFromID(707), bitRate);
    row(paramForm, LoadStringFromID(706), frameRate);
    unusedLabel->hide();
    unused->hide();
    QFormLayout* splitForm = form(split);
    row(splitForm, LoadStringFromID(399), layout);
    row(splitForm, LoadStringFromID(400), interval);
    layout->addItems({QStringLiteral("1*1"), QStringLiteral("2*2"), QStringLiteral("1*5"), QStringLiteral("1*7"),
                      QStringLiteral("3*3"), QStringLiteral("4*4")});
    // Set before the signals are connected, so onChangedSpliteScreen does not run here while no
    // cells exist; OnInitDlg builds the first grid for this same index.
    layout->setCurrentIndex(1);
    interval->addItems({QStringLiteral("No switch"), QStringLiteral("5s"), QStringLiteral("10s"), QStringLiteral("20s"),
                        QStringLiteral("60s"), QStringLiteral("120s"), QStringLiteral("300s")});
    interval->setCurrentIndex(0);

    screenArea = new QFrame(onOff);
    screenArea->setFixedSize(400, 300);
    screenArea->setAutoFillBackground(true);
    QPalette black = screenArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    screenArea->setPalette(black);
    m_grid = new QGridLayout(screenArea);
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setSpacing(2);
    previousButton = new QPushButton(QStringLiteral("Previous"), onOff);
    nextButton = new QPushButton(QStringLiteral("Next"), onOff);
    previousButton->setFixedSize(120, 25);
    nextButton->setFixedSize(120, 25);

    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    buttons->addWidget(previousButton);
    buttons->addSpacing(16);
    buttons->addWidget(nextButton);
    buttons->addSpacing(20);
    buttons->addStretch();
    auto* inner = new QVBoxLayout(onOff);
    inner->addWidget(params);
    inner->addSpacing(6);
    inner->addWidget(split);
    inner->addWidget(screenArea);
    inner->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addWidget(infoLabel);
    column->addWidget(onOff);
    column->addStretch();

    connect(layout, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZeroChannelPage::onChangedSpliteScreen);
    connect(previousButton, &QPushButton::clicked, this, &ZeroChannelPage::onPreviousPage);
    connect(nextButton, &QPushButton::clicked, this, &ZeroChannelPage::onNextPage);
    connect(frameRate, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZeroChannelPage::onChangedFPS);
    // A failed query disables the on/off group only; defaults are shown,
    // not counted as an edit.
    setDisabledOnFailedQuery(false);
    setDefaultsMarkEdited(false);
}

void ZeroChannelPage::OnInitDlg()
{
    if (!pServerInfo)
        return;
    const RemoteDeviceFacts f = facts();
    m_class = f.C();
    m_channels = f.channels;
    InitScreens();
    // m_layout already equals the index passed below, so m_built has to be false or
    // onChangedSpliteScreen would return without placing a cell.
    m_layout = 1;
    m_built = false;
    onChangedSpliteScreen(1);
    for (int t : ZeroChannelChoices::firstChoiceTexts(m_class))
        firstChoice->addItem(LoadStringFromID(t));
    firstChoice->setCurrentIndex(0);
    // The first entry added to an empty list becomes current and runs onChangedFPS, so the bit
    // rates of rate 1 are there before bind.
    for (int n = 1; n <= 6; ++n)
        frameRate->addItem(QString::number(n));
    frameRate->setCurrentIndex(0);
    bind();
}

void ZeroChannelPage::InitScreens()
{
    for (int i = 0; i < ZeroChannelChoices::Positions; ++i) {
        QFrame* cell = zeroGreyFrame(screenArea);
        auto* box = new QVBoxLayout(cell);
        box->setContentsMargins(2, 2, 2, 2);
        box->setSpacing(2);
        auto* number = new QLabel(QString::number(i + 1), cell);
        number->setAlignment(Qt::AlignCenter);
        auto* choice = new ComboBox(cell);
        choice->setFixedSize(80, 23);
        choice->addItem(QStringLiteral("X"));
        for (int n = 1; n <= m_channels; ++n)
            choice->addItem(QString::number(n));
        choice->setCurrentIndex(0);
        box->addWidget(number, 1);
        box->addWidget(choice, 1, Qt::AlignHCenter | Qt::AlignTop);
        // Connected after the first entry is set, so filling the lists starts no duplicate check.
        // i is captured by value because it names the position for as long as the list lives.
        connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, i](int entry) { onChangedChlOrder(i, entry); });
        cells.append(cell);
        positions.append(choice);
    }
    // Fillers are needed where a layout's cells do not divide 32 evenly: 1*5 has 6 screens of 6
    // cells and 3*3 has 4 screens of 9, both 36 in all, which leaves 4 over on the last screen,
    // within these ten.
    for (int i = 0; i < 10; ++i)
        fillers.append(zeroGreyFrame(screenArea));
}

void ZeroChannelPage::bind()
{
    using namespace ZeroChannelRecord;
    auto& b = binder();
    b.choice(firstChoice, RecordBinder::block(m_zero, FirstChoice));
    // The frame rate first: it offers the bit rates. A rate outside 1 to 6
    // offers none, and both bytes stay as the device has them.
    ChoiceCodec::Rule fps;
    // The byte counts from 1 and the list from 0: byte 6 is entry 5, and 0 or 7 gives -1.
    fps.position = [](quint32 code) { return code >= 1 && code <= 6 ? int(code) - 1 : -1; };
    fps.code = [](int position) { return qint64(position) + 1; };
    b.bind(std::make_shared<FilledChoiceCodec>(frameRate, fps, FilledChoiceCodec::Step(),
                                               [this](quint32 code) { onChangedFPS(int(code) - 1); }),
           RecordBinder::block(m_zero, FrameRate));
    b.check(onOff, RecordBinder::block(m_zero, On), {1, 0, true});
    // A position the list does not offer shows its first entry.
    ChoiceCodec::Rule bitRates;
    bitRates.position = [this](quint32 code) {
        // findData looks for the table position kept as item data and gives -1 when it is absent,
        // which max turns into entry 0. An empty list gives -1 instead, as there is no entry to
        // show.
        return bitRate->count() == 0 ? -1 : std::max(bitRate->findData(int(code)), 0);
    };
    // The byte is the table position, not the list's index: at frame rate 3 the first entry
    // carries 3, so choosing it writes 3 (80 Kbps).
    bitRates.code = [this](int position) { return qint64(bitRate->itemData(position).toUInt()); };
    b.choice(bitRate, RecordBinder::block(m_zero, BitRate), bitRates);
    b.choice(layout, RecordBinder::block(m_zero, Layout));
    b.choice(interval, RecordBinder::block(m_zero, Interval));
    // In order: a channel named twice stays at its later position.
    ChoiceCodec::Rule channel;
    channel.position = [this](quint32 code) { return ZeroChannelChoices::positionEntry(int(code), m_channels); };
    channel.code = [](int position) { return qint64(ZeroChannelChoices::positionByte(position)); };
    for (int i = 0; i < positions.size(); ++i)
        b.choice(positions[i], RecordBinder::block(m_zero, Positions[i]), channel);
}

void ZeroChannelPage::startQuery(Done done)
{
    // The outcome passes through here so that the group's state is set before the caller's done
    // runs; a later successful query enables the group again.
    RecordPage::startQuery([this, done](PageResult result) {
        onOff->setEnabled(result == PageResult::Done);
        done(result);
    });
}

void ZeroChannelPage::saved(PageResult result)
{
    if (result != PageResult::Done)
        return;
    // Null when no stored device was given or when it has been deleted meanwhile, as QPointer
    // clears itself.
    TQDevice* device = m_device.data();
    if (!device)
        return;
    // Compares the stored state with the box just saved, so a save that leaves the switch alone
    // changes nothing. A device with 16 channels becomes one with 17 when the zero channel is
    // turned on, and has 16 again when it is turned off.
    const ZeroChannelChoices::DeviceChannels after =
        ZeroChannelChoices::afterSave(device->hasZeroChannel(), int(device->ChannelNum), onOff->isChecked());
    if (!after.changed)
        return;
    device->setHasZeroChannel(after.zero);
    device->ChannelNum = quint32(after.channels);
    device->updateChlNum();
}

// ---- the lists ------------------------------------------------------------------

void ZeroChannelPage::onChangedFPS(int index)
{
    bitRate->clear();
    const QVector<int>& table = ZeroChannelChoices::bitRateTable();
    // Shown as Kbps, with the table position as item data for the bit-rate rule in bind; an index
    // outside 0 to 5 leaves the list empty.
    for (int p : ZeroChannelChoices::bitRatePositions(index + 1))
        bitRate->addItem(QString::number(table[p]), p);
    bitRate->setCurrentIndex(bitRate->count() > 0 ? 0 : -1);
}

void ZeroChannelPage::onChangedChlOrder(int position, int entry)
{
    QVector<int> entries;
    for (const ComboBox* c : positions)
        entries.append(c->currentIndex());
    const int other = ZeroChannelChoices::displaced(entries, position, entry);
    // Setting entry 0 runs this slot again for the other position, where displaced returns -1 for
    // "X", so the chain ends after one step.
    if (other >= 0)
        positions[other]->setCurrentIndex(0);
}

// ---- the screen area --------------------------------------------------------------

void ZeroChannelPage::onChangedSpliteScreen(int index)
{
    if (index == m_layout && m_built)
        return;
    if (ZeroChannelChoices::grid(index).perScreen == 0)
        return; // an index without a layout keeps the grid
    m_layout = index;
    RemoveAllScreens();
    m_screen = 0;
    CreateSpliteScreen(0);
    m_built = true;
}

void ZeroChannelPage::RemoveAllScreens()
{
    // Frames are hidden and kept, not deleted, so a position keeps its selection while it is off
    // screen. removeWidget by itself would leave the frame visible at its old place.
    for (QVector<QFrame*>* frames : {&cells, &fillers})
        for (QFrame* f : *frames)
            if (m_grid->indexOf(f) >= 0) {
                m_grid->removeWidget(f);
                f->hide();
            }
}

void ZeroChannelPage::CreateSpliteScreen(int screen)
{
    int filler = 0;
    for (const ZeroChannelChoices::Place& p : ZeroChannelChoices::places(m_layout, screen)) {
        QFrame* f = p.position >= 0 ? cells[p.position] : filler < fillers.size() ? fillers[filler++] : nullptr;
        if (!f)
            continue;
        m_grid->addWidget(f, p.row, p.column, p.rowSpan, p.columnSpan);
        f->show();
    }
}

void ZeroChannelPage::onPreviousPage()
{
    if (m_screen <= 0)
        return;
    RemoveAllScreens();
    CreateSpliteScreen(--m_screen);
}

void ZeroChannelPage::onNextPage()
{
    // The product is the first position of the next screen: for 3*3, screen 2 gives 27 and goes
    // on, screen 3 gives 36 and stops.
    if ((m_screen + 1) * ZeroChannelChoices::grid(m_layout).perScreen >= ZeroChannelChoices::Positions)
        return;
    RemoveAllScreens();
    CreateSpliteScreen(++m_screen);
}
