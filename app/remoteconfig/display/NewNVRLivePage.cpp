/*
 * Edits what is printed over a channel's picture, with the two label positions chosen on a live
 * preview. OnInitDlg fits the rows to the device kind, binds the controls to the channel's record,
 * builds the channel rows and then calls recordsShown. That method refreshes the name, the visible
 * rows and the enabled state, and stops or starts the stream to match the channel shown. Positions
 * pass between preview pixels and the device's grid through toView and toGrid, and paintOverlay
 * draws the labels into the picture. The static picture flag is shared by all instances.
 */
#include "NewNVRLivePage.h"

#include "NewLivingRecord.h"
#include "NewNVRLiveVideoWidget.h"
#include "PreviewChannelRules.h"

#include <CXmlLanguage.h>
#include <LimitedTextCodec.h>
#include <MirrorCodec.h>
#include <OfferedChoiceCodec.h>
#include <PreviewStreamRule.h>
#include <Slider.h>
#include <TQDeviceKind.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

bool NewNVRLivePage::picture = false;

namespace {
using F = RecordBinder;

QLabel* newNvrLiveCaption(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(120, 23);
    return label;
}

// Corners are taken from x + w and y + h because QRect::right() and bottom() fall one short of
// them. A box at (10, 20) of 100 x 12 gives corners at x 10 and 110 and at y 20 and 32.
QPolygonF newNvrLiveOutline(const QRect& r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return QPolygonF({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)});
}
} // namespace

// video is declared before m_preview, and members are built in declaration order, so videoArea()
// is called on a finished widget. The preview also receives this page as its overlay, which is how
// paintOverlay gets called.
NewNVRLivePage::NewNVRLivePage(QWidget* parent)
    : RecordPage(parent),
      channels(new ComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      nameSwitch(new CheckBox(this)),
      clockSwitch(new CheckBox(this)),
      name(new LineEdit(this, 36)),
      dateFormat(new ComboBox(this)),
      timeFormat(new ComboBox(this)),
      thirdChoice(new ComboBox(this)),
      fourthChoice(new ComboBox(this)),
      fifthChoice(new ComboBox(this)),
      transparency(new Slider(Qt::Horizontal, this)),
      transparencyValue(new QLabel(QStringLiteral("1"), this)),
      video(new NewNVRLiveVideoWidget(this)),
      m_living(addRecords(ParamType::NewLiving, ParamRecords::list(ItemSize))),
      m_preview(video->videoArea(), this),
      m_dateCaption(newNvrLiveCaption(this, 1437)),
      m_timeCaption(newNvrLiveCaption(this, 1438)),
      m_thirdCaption(newNvrLiveCaption(this, 1439)),
      m_fourthCaption(newNvrLiveCaption(this, 2132)),
      m_fifthCaption(newNvrLiveCaption(this, 234)),
      m_transparencyCaption(newNvrLiveCaption(this, 1447))
{
    picture = false;
    infoLabel->setText(LoadStringFromID(231));
    nameSwitch->setText(LoadStringFromID(1435));
    clockSwitch->setText(LoadStringFromID(1436));
    for (QWidget* w : std::initializer_list<QWidget*>{channels, copyButton, nameSwitch, clockSwitch, name, dateFormat,
                                                      timeFormat, thirdChoice, fourthChoice, fifthChoice})
        w->setFixedSize(120, 23);
    transparency->setRange(1, 128);
    // The value is set before valueChanged is connected below, so the label's starting text of 1
    // is given by hand in the initializer list and must match this value.
    transparency->setValue(1);
    video->setFixedSize(375, 300);
    video->setPreview(&m_preview);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(nameSwitch, 0, 0);
    grid->addWidget(clockSwitch, 0, 1);
    grid->addWidget(newNvrLiveCaption(this, 232), 1, 0);
    grid->addWidget(name, 1, 1);
    grid->addWidget(m_dateCaption, 2, 0);
    grid->addWidget(dateFormat, 2, 1);
    grid->addWidget(m_timeCaption, 3, 0);
    grid->addWidget(timeFormat, 3, 1);
    grid->addWidget(m_thirdCaption, 4, 0);
    grid->addWidget(thirdChoice, 4, 1);
    grid->addWidget(m_transparencyCaption, 5, 0);
    grid->addWidget(transparency, 5, 1);
    grid->addWidget(transparencyValue, 5, 2);
    grid->addWidget(m_fourthCaption, 6, 0);
    grid->addWidget(fourthChoice, 6, 1);
    grid->addWidget(m_fifthCaption, 7, 0);
    grid->addWidget(fifthChoice, 7, 1);
    auto* settings = new QVBoxLayout;
    settings->setContentsMargins(0, 0, 0, 0);
    settings->setSpacing(0);
    settings->addLayout(grid);
    settings->addStretch();
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(0);
    previewColumn->addSpacing(10);
    previewColumn->addWidget(video);
    previewColumn->addStretch();
    auto* channelRow = new QHBoxLayout;
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->setSpacing(0);
    channelRow->addSpacing(6);
    channelRow->addWidget(newNvrLiveCaption(this, 1489));
    channelRow->addSpacing(10);
    channelRow->addWidget(channels);
    channelRow->addSpacing(30);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addSpacing(6);
    body->addLayout(settings);
    body->addSpacing(30);
    body->addLayout(previewColumn);
    body->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(channelRow);
    page->addLayout(body);
    page->addStretch();

    // These rows start hidden. OnInitDlg shows the transparency row on cameras and the fourth row
    // when offersFourthChoice allows it; the fifth stays hidden, though its choice is still bound.
    for (QWidget* w : std::initializer_list<QWidget*>{m_fourthCaption, fourthChoice, m_fifthCaption, fifthChoice,
                                                      m_transparencyCaption, transparency, transparencyValue})
        w->hide();

    // The IP channels a recorder lists are editable with ability bit 3.
    setChannelChoice(channels, ChannelRows::Form::Hybrid, 0x08);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft); });
    connect(dateFormat, &QComboBox::currentIndexChanged, this, [this](int index) { video->SetDateFormat(index); });
    connect(timeFormat, &QComboBox::currentIndexChanged, this,
            [this](int index) { video->SetTimeFormat(index, dateFormat->currentIndex()); });
    connect(transparency, &QSlider::valueChanged, this,
            [this](int value) { transparencyValue->setText(QString::number(value)); });
}

NewNVRLivePage::~NewNVRLivePage()
{
    // The stream and its overlay callback must not outlive the page.
    stopPreview();
}

void NewNVRLivePage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    const bool camera = deviceClass == DeviceKind::IpCamera;
    dateFormat->addItems({QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("DD/MM/YYYY")});
    timeFormat->addItems({LoadStringFromID(1566), LoadStringFromID(1565)});
    thirdChoice->addItems({LoadStringFromID(1770), LoadStringFromID(1771)});
    fourthChoice->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    fifthChoice->addItems({LoadStringFromID(1494), LoadStringFromID(1493)});
    fifthChoice->setCurrentIndex(1);
    setRowsRebuiltOnDefault(deviceClass == DeviceKind::IpChannelRecorder);

    // Two different limits: m_nameLimit caps the bytes the codec may store, setMaxLength the
    // characters typed. A recorder takes 11 characters and 36 bytes; a camera has 32 for both, so
    // a name with multi-byte characters can be typed there and still be cut.
    m_nameLimit = camera ? 32 : 36;
    name->setMaxLength(camera ? 32 : 11);
    if (camera) {
        copyButton->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{m_transparencyCaption, transparency, transparencyValue})
            w->show();
    }
    showRow(m_fourthCaption, fourthChoice, offersFourthChoice(analysisVariant, f.hybrid));

    using namespace NewLivingRecord;
    binder().check(nameSwitch, F::item(m_living, NameShown)).copied();
    if (isClockVariant()) {
        // The device reads the switch from byte 63; byte 57 keeps a copy.
        binder().check(clockSwitch, F::item(m_living, ClockShownVariant)).copied();
        binder().bind(std::make_shared<MirrorCodec>(std::make_shared<CheckCodec>(clockSwitch)),
                      F::item(m_living, ClockShown))
            .copied();
    } else if (f.hybrid == 1) {
        // The clock is one switch of the whole recorder: shown from the
        // channel shown, it goes into every record the device sent (a row
        // per record it may send).
        binder().check(clockSwitch, F::item(m_living, ClockShown)).copied();
        for (int n = 0; n < MaxRecords; ++n)
            binder().bind(std::make_shared<MirrorCodec>(std::make_shared<CheckCodec>(clockSwitch)),
                          F::slot(m_living, n, ClockShown));
    } else {
        binder().check(clockSwitch, F::item(m_living, ClockShown)).copied();
    }
    binder().bind(std::make_shared<LimitedTextCodec>(name, m_nameLimit), F::item(m_living, Name));
    binder().choice(dateFormat, F::item(m_living, DateOrder)).copied();
    binder().choice(timeFormat, F::item(m_living, ClockKind)).copied();
    // The choice keeps what it showed where the device offers none, and the
    // record its value unless the operator picks an entry.
    binder().bind(std::make_shared<OfferedChoiceCodec>(thirdChoice, Choice1439NotOffered),
                  F::item(m_living, Choice1439))
        .copied();
    // Choice2132 and ClockShownVariant are the same byte, 63. On clock-variant devices that byte
    // is the clock switch, so binding this choice as well would have two controls writing one
    // place.
    if (!isClockVariant())
        binder().choice(fourthChoice, F::item(m_living, Choice2132)).copied();
    binder().choice(fifthChoice, F::item(m_living, Choice234)).copied();
    // The transparency byte is 62 when isIpc0406 is set and 60 on other cameras; on recorders the
    // slider is bound to neither.
    if (camera)
        binder().number(transparency, F::item(m_living, isIpc0406 ? Transparency0406 : Transparency));
    // The labels' places: only a label the operator moved is written, so a
    // place that does not fall on a preview pixel stays as the device has it.
    PointCodec::Place namePlace;
    namePlace.set = [this](quint32 x, quint32 y) { video->SetNamePos(toView(QPoint(int(x), int(y)), video->size())); };
    namePlace.get = [this] { return toGrid(video->namePos(), video->size()); };
    // NamePlace spans bytes 8 to 11, the two u16 fields NameX and NameY, so a moved label is
    // stored as one pair.
    binder().point(video, F::item(m_living, NamePlace), {NameX, NameY}, namePlace).copied();
    PointCodec::Place clockPlace;
    clockPlace.set = [this](quint32 x, quint32 y) { video->SetTimePos(toView(QPoint(int(x), int(y)), video->size())); };
    clockPlace.get = [this] { return toGrid(video->timePos(), video->size()); };
    binder().point(video, F::item(m_living, ClockPlace), {ClockX, ClockY}, clockPlace).copied();

    // Rows come first: recordsShown reads the current row of channels and, through editable(), the
    // rows shown.
    rebuildChannelRows();
    recordsShown();
}

// Truncation in both directions means a round trip is not exact. In a 375 x 300 view the grid
// point (352, 288) shows at (187, 150), since 187.5 is cut to 187, and converting back gives (351,
// 288).
QPoint NewNVRLivePage::toGrid(QPoint at, QSize view)
{
    // An empty view gives (0, 0) instead of a division by zero.
    if (view.isEmpty())
        return {};
    return QPoint(int(std::trunc(float(at.x()) * GridWidth / float(view.width()))),
                  int(std::trunc(float(at.y()) * GridHeight / float(view.height()))));
}

// An empty view needs no check here, since the divisor is the fixed grid: a view of 0 x 0 yields
// (0, 0).
QPoint NewNVRLivePage::toView(QPoint grid, QSize view)
{
    return QPoint(int(std::trunc(float(view.width()) * float(grid.x()) / GridWidth)),
                  int(std::trunc(float(view.height()) * float(grid.y()) / GridHeight)));
}

QByteArray NewNVRLivePage::nameBytes(const QString& text, int limit)
{
    return LimitedTextCodec::cut(text, limit);
}

QVector<ChannelRow> NewNVRLivePage::channelRows() const
{
    // A camera lists every channel, each editable.
    if (deviceClass == DeviceKind::IpCamera) {
        ChannelRows::Input in = channelInput();
        in.states.clear();
        return ChannelRows::rows(ChannelRows::Form::Numbered, in);
    }
    return RecordPage::channelRows();
}

// The base class is asked only when the rules refuse the row, because && stops at a false left
// side. The channel is therefore refused only if both say so.
bool NewNVRLivePage::refuseChannel(const ChannelRow& row)
{
    return PreviewChannelRules::refused(PreviewChannelRules::Page::LiveDisplay, deviceClass, row)
           && RecordPage::refuseChannel(row);
}

bool NewNVRLivePage::editable() const
{
    return PreviewChannelRules::editable(PreviewChannelRules::Page::LiveDisplay, deviceClass, channelRowsShown(),
                                         shownChannel(), m_living.holds(shownChannel()));
}

void NewNVRLivePage::showRow(QWidget* caption, QWidget* control, bool shown)
{
    caption->setVisible(shown);
    control->setVisible(shown);
}

// Bears being run repeatedly: visibility and enabled state are set outright from the current row
// and records, so they do not carry over from the channel shown before.
void NewNVRLivePage::recordsShown()
{
    // The preview prints the name as the record holds it.
    video->SetName(name->text());
    // Analog channels print no date and time of their own.
    const bool formats = channels->currentIndex() >= facts().analog;
    // With 4 analog channels, rows 0 to 3 hide these three settings and row 4 onward shows them;
    // with none, every valid row shows them.
    showRow(m_dateCaption, dateFormat, formats);
    showRow(m_timeCaption, timeFormat, formats);
    showRow(m_thirdCaption, thirdChoice, formats);
    // No editable channel: nothing to edit and nothing to preview; a Save
    // sends the records as they came.
    const bool canEdit = editable();
    // The channel choice is not in this list, so another channel can still be picked when the one
    // shown is not editable.
    for (QWidget* w : std::initializer_list<QWidget*>{nameSwitch, clockSwitch, name, dateFormat, timeFormat, thirdChoice,
                                                      fourthChoice, transparency, video, copyButton})
        w->setEnabled(canEdit);
    // A channel change moves the preview to the channel shown.
    if (m_preview.running() && (!canEdit || m_preview.channel() != shownChannel()))
        stopPreview();
    // startPreview returns at once while a stream runs, so a refresh on the same channel does not
    // restart it.
    if (canEdit)
        startPreview();
}

void NewNVRLivePage::startPreview()
{
    if (m_preview.running() || !online() || !editable())
        return;
    const int channel = shownChannel();
    // The permission check reads pServerInfo->rsp, so without pServerInfo no stream is opened and
    // the flag below ends up false.
    if (pServerInfo && PreviewStreamRule::mayPreview(pServerInfo->rsp, channel)) {
        openPreview(m_preview, channel,
                    PreviewStreamRule::choose(PreviewStreamRule::Variant::ByDevice, previewInputs(channel)));
    }
    // Read back from the preview rather than assumed, since the stream may be refused or fail to
    // open.
    picture = m_preview.running();
    if (picture) {
        // raise() puts both labels above their sibling widgets, so that they are not covered by
        // the picture.
        video->nameLabel()->raise();
        video->timeLabel()->raise();
    }
}

void NewNVRLivePage::stopPreview()
{
    m_preview.stop();
    picture = false;
}

void NewNVRLivePage::paintOverlay(PreviewPainter& painter)
{
    // Runs on the GUI thread while the view draws: the labels are read as
    // they stand.
    const QRect nameBox = video->nameLabel()->geometry();
    const QRect timeBox = video->timeLabel()->geometry();
    painter.outline(newNvrLiveOutline(nameBox), Qt::red, 1);
    painter.outline(newNvrLiveOutline(timeBox), Qt::red, 1);
    // The text box is 100 x 12 from the label's top left corner, whatever the label's own size,
    // while the outline above follows the label's full geometry. The first argument is 0 for the
    // name and 1 for the clock.
    painter.text(0, video->nameLabel()->text(), QRect(nameBox.topLeft(), QSize(100, 12)), Qt::red);
    painter.text(1, video->timeLabel()->text(), QRect(timeBox.topLeft(), QSize(100, 12)), Qt::red);
}
