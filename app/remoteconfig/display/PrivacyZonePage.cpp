/*
 * Lets the operator edit a channel's privacy switch and zones over its live preview. OnInitDlg
 * prepares the zone editor and binds the record's switch and zone blocks to the controls.
 * recordsShown then enables the controls and keeps the preview on the channel shown. Mouse events
 * on the preview area reach the editor through the event filter, which reports edits and asks for
 * a redraw, and paintOverlay draws from the editor's current zones.
 */
#include "PrivacyZonePage.h"

#include "PreviewChannelRules.h"
#include "PrivacyCoverRecord.h"
#include "PrivacyZonesCodec.h"

#include <CXmlLanguage.h>
#include <PreviewStreamRule.h>
#include <TQDeviceKind.h>
#include <TqComboBox.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

bool PrivacyZonePage::picture = false;

namespace {
using F = RecordBinder;

QPolygonF privacyZoneQuad(const QRectF& r)
{
    return QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}
} // namespace

PrivacyZonePage::PrivacyZonePage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      privacySwitch(new CheckBox(this)),
      clearButton(new QPushButton(LoadStringFromID(427), this)),
      previewArea(new QWidget(this)),
      m_cover(addRecords(ParamType::VideoCover, ParamRecords::list(ItemSize))),
      m_preview(previewArea, this)
{
    // The flag is static and outlives a page, so each new page starts it from false.
    picture = false;
    infoLabel->setText(LoadStringFromID(425));
    auto* channelLabel = new QLabel(LoadStringFromID(1489), this);
    channelLabel->setFixedSize(60, 23);
    channels->setFixedSize(132, 23);
    copyButton->setFixedSize(140, 23);
    privacySwitch->setText(LoadStringFromID(426));
    // The style has to be applied before the size hint is read, or the width could be measured
    // with another font.
    privacySwitch->ensurePolished();
    privacySwitch->setFixedSize(std::max(120, privacySwitch->sizeHint().width()), 32);
    clearButton->setFixedSize(140, 23);
    previewArea->setFixedSize(550, 400);
    ChannelPreview::dressSurface(previewArea);
    previewArea->installEventFilter(this);

    // Each pair is the gap to the left of a widget and the widget itself; the closing stretch
    // keeps the row at the left.
    auto row = [](std::initializer_list<std::pair<int, QWidget*>> items) {
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (const auto& [space, w] : items) {
            box->addSpacing(space);
            box->addWidget(w);
        }
        box->addStretch();
        return box;
    };
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(row({{48, channelLabel}, {30, channels}, {30, copyButton}}));
    page->addSpacing(6);
    page->addLayout(row({{48, privacySwitch}, {142, clearButton}}));
    page->addLayout(row({{48, previewArea}}));
    page->addStretch();

    setChannelChoice(channels, ChannelRows::Form::Hybrid, 0x40);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clearMaskZone(); });
}

PrivacyZonePage::~PrivacyZonePage()
{
    // The stream and its overlay callback must not outlive the page.
    stopPreview();
}

void PrivacyZonePage::OnInitDlg()
{
    // Area and limit are set before the records are shown, because the editor turns grid values
    // into pixels with the area it has at load time.
    m_editor.setArea(previewArea->size());
    m_editor.setLimit(PrivacyZoneEditor::zoneLimit(facts().privacyZones));
    if (deviceClass == DeviceKind::IpCamera)
        copyButton->hide();
    setRowsRebuiltOnDefault(deviceClass == DeviceKind::IpChannelRecorder);

    using namespace PrivacyCoverRecord;
    binder().check(privacySwitch, F::item(m_cover, Switch));
    // Only the zones are marked as copied here; copiedTo carries the switch over to the other
    // channels.
    binder().bind(std::make_shared<PrivacyZonesCodec>(&m_editor, privacySwitch), F::item(m_cover, Zones.span())).copied();
    rebuildChannelRows();
    recordsShown();
}

QVector<ChannelRow> PrivacyZonePage::channelRows() const
{
    ChannelRows::Input in = channelInput();
    if (deviceClass == DeviceKind::IpChannelRecorder || in.hybrid == 1)
        return RecordPage::channelRows();
    // Other devices list their channels, analog ones only where the device
    // has a hybrid nibble, each editable.
    in.states.clear();
    // The hybrid value cannot be 1 at this point, so the last option is off for 0 and on for a
    // value such as 2.
    return ChannelRows::rows(ChannelRows::Form::Numbered, in, ChannelRows::Options{false, in.hybrid != 0});
}

bool PrivacyZonePage::refuseChannel(const ChannelRow& row)
{
    // The base class is asked only when the rule refuses the row, and both have to agree. For this
    // page the rule can refuse only on an IP channel recorder, and there only rows outside the
    // channel set.
    return PreviewChannelRules::refused(PreviewChannelRules::Page::PrivacyZones, deviceClass, row)
           && RecordPage::refuseChannel(row);
}

bool PrivacyZonePage::editable() const
{
    // Uses the rows as listed and the record of the channel shown, so the answer can change with
    // each channel choice or arriving record.
    return PreviewChannelRules::editable(PreviewChannelRules::Page::PrivacyZones, deviceClass, channelRowsShown(),
                                         shownChannel(), m_cover.holds(shownChannel()));
}

void PrivacyZonePage::recordsShown()
{
    // The answer is taken once, so all four controls agree.
    const bool canEdit = editable();
    for (QWidget* w : std::initializer_list<QWidget*>{privacySwitch, clearButton, previewArea, copyButton})
        w->setEnabled(canEdit);
    // A channel change moves the preview to the channel shown.
    if (m_preview.running() && (!canEdit || m_preview.channel() != shownChannel()))
        stopPreview();
    // This has to follow the stop above, since startPreview does nothing while a stream runs: with
    // channel 2 playing and channel 5 shown, the stream of 2 is stopped first and then 5 is
    // opened.
    if (canEdit)
        startPreview();
}

void PrivacyZonePage::copiedTo(int target)
{
    // The switch travels in its two bits only; the target keeps the rest of
    // its byte.
    const QByteArray* from = m_cover.item(shownChannel());
    QByteArray* to = m_cover.item(target);
    // A channel without a record is skipped.
    if (from && to)
        RecordBytes::write(*to, PrivacyCoverRecord::Switch, RecordBytes::read(*from, PrivacyCoverRecord::Switch));
}

void PrivacyZonePage::saved(PageResult)
{
    // The zones show again as the record now holds them.
    showRecords();
}

void PrivacyZonePage::clearMaskZone()
{
    const int removed = m_editor.clearSelected();
    // One edit is posted for each zone removed, so clearing with nothing selected does not mark
    // the page as edited.
    for (int i = 0; i < removed; ++i)
        postEdited();
    m_preview.redraw();
}

bool PrivacyZonePage::eventFilter(QObject* watched, QEvent* event)
{
    // While the page or the preview area is disabled, mouse events do not reach the editor.
    if (watched != previewArea || !isEnabled() || !previewArea->isEnabled())
        return RecordPage::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a press that toggles a zone's selection counts as an edit; one on a free spot
        // merely arms a drag.
        if (m_editor.press(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            postEdited();
            m_preview.redraw();
        }
        break;
    case QEvent::MouseMove:
        if (m_editor.move(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            postEdited();
            m_preview.redraw();
        }
        break;
    case QEvent::MouseButtonRelease:
        // No edit is posted here: a zone is added only after a move that passed the drag distance,
        // and that move has already posted one.
        m_editor.release();
        m_preview.redraw();
        break;
    default:
        break;
    }
    return false;
}

void PrivacyZonePage::startPreview()
{
    // Calling this again while the preview runs is harmless, and a channel that cannot be edited
    // gets no preview.
    if (m_preview.running() || !online() || !editable())
        return;
    const int channel = shownChannel();
    // The flag takes the result of opening, so it stays false if the preview did not open.
    picture = openPreview(m_preview, channel,
                          PreviewStreamRule::choose(PreviewStreamRule::Variant::ByDevice, previewInputs(channel)));
}

void PrivacyZonePage::stopPreview()
{
    m_preview.stop();
    picture = false;
}

void PrivacyZonePage::paintOverlay(PreviewPainter& painter)
{
    const QColor mask(255, 0, 0, 153); // red at alpha 0.6
    for (const PrivacyZoneEditor::Zone& z : m_editor.zones()) {
        if (z.outside)
            continue;
        // The fill comes first, so the yellow outline of a selected zone lies on top of the red.
        painter.fill(privacyZoneQuad(z.rect), mask);
        if (z.selected)
            painter.outline(privacyZoneQuad(z.rect), Qt::yellow, 5);
    }
    // The band may run up or left: from (200, 150) to (120, 90) the width is -80 and the height
    // -60, yet the four corners are still those of the dragged rectangle. Before the first move
    // both corners are equal and the band has no area.
    if (m_editor.armed())
        painter.fill(privacyZoneQuad(QRectF(QPointF(m_editor.bandFrom()), QPointF(m_editor.bandTo()))), mask);
}
