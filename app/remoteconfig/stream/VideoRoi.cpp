/*
 * Edits one region of one stream at a time: a few controls for its settings and a rectangle
 * dragged over the live picture. One binding serves whichever region m_region names, with
 * showRegion filling the controls and the editor from the record and storeRegion putting back what
 * differs from m_shown. A change of region must therefore store first, then move m_region, then
 * show again. Mouse events reach the rectangle through the event filter on previewArea, and
 * paintOverlay draws the editor's current state over each picture.
 */
#include "VideoRoi.h"

#include "VideoRoiRecord.h"

#include <CXmlLanguage.h>
#include <PreviewStreamRule.h>
#include <RubberWidget.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// One flag for the class, not one per page: building a page clears it, and whichever page starts
// or stops its preview last decides its value.
bool VideoRoi::picture = false;

namespace {
using F = RecordBinder;
} // namespace

VideoRoi::VideoRoi(QWidget* parent)
    : RecordPage(parent),
      streams(new ComboBox(this)),
      regions(new ComboBox(this)),
      onOff(new ComboBox(this)),
      hiddenOption(new ComboBox(this)),
      level(new ComboBox(this)),
      value(new LineEdit(this, 1000)),
      previewArea(new RubberWidget(this, 12, 15)),
      m_roi(addRecords(ParamType::Roi, ParamRecords::list(ItemSize))),
      m_preview(previewArea, this)
{
    picture = false;
    infoLabel->setText(QStringLiteral("ROI"));
    // Only the three streams are asked for.
    QByteArray request(ChannelRequest::Size, '\0');
    RecordBytes::write(request, EveryRecord::SizeWord, ChannelRequest::Size);
    // Bits 0, 1 and 2, one for each stream index. The bytes not written here stay zero from the
    // fill above.
    RecordBytes::write(request, ChannelRequest::FirstWord, 0x07);
    m_roi.setRequest(request);

    previewArea->setFixedSize(375, 300);
    ChannelPreview::dressSurface(previewArea);
    previewArea->installEventFilter(this);
    // Must follow setFixedSize, which resizes the widget at once: size() is already 375 by 300
    // here, before any layout has run. The editor needs this size to relate mouse positions to the
    // grid.
    m_editor.setArea(previewArea->size());

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    const std::pair<int, QWidget*> rows[] = {{2084, streams}, {2085, regions}, {2086, onOff},
                                             {2087, hiddenOption}, {2088, level}, {2089, value}};
    for (const auto& [text, control] : rows) {
        auto* label = new QLabel(LoadStringFromID(text), this);
        label->setFixedSize(120, 23);
        control->setFixedSize(150, 23);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(0);
        row->addWidget(label);
        row->addSpacing(5);
        row->addWidget(control);
        row->addStretch();
        column->addLayout(row);
        if (control == hiddenOption)
            label->hide();
    }
    // Hidden, yet still filled by showRegion and compared by storeRegion like the other choices,
    // so its byte stays as the device sent it while nobody changes the index.
    hiddenOption->hide();
    column->addStretch();
    // The region's byte: a typed value is never cut or wrapped into it.
    m_typed.add(value, [this](const QString& text) {
        const std::optional<qint64> v = TypedInput::wholeNumber(text);
        // An empty result accepts the text. 255 passes and 256 gets the range message, while text
        // equal to what was shown passes without being parsed.
        return text == m_shown.value || (v && *v <= 255) ? QString()
                                                         : TypedInput::outOfRange(LoadStringFromID(2089), 0, 255);
    }, true);
    auto* content = new QHBoxLayout;
    content->setContentsMargins(10, 10, 10, 10);
    content->addLayout(column);
    content->addSpacing(20);
    content->addWidget(previewArea);
    content->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(0);
    page->addSpacing(10);
    page->addWidget(infoLabel);
    page->addSpacing(10);
    page->addLayout(content);
    page->addStretch();

    setChannelChoice(streams, ChannelRows::Form::Numbered);
    connect(regions, &QComboBox::currentIndexChanged, this, [this](int index) { regionChosen(index); });
}

VideoRoi::~VideoRoi()
{
    // The stream and its overlay callback must not outlive the page.
    stopPreview();
}

void VideoRoi::OnInitDlg()
{
    {
        // The first entry added to an empty list becomes the current one and would signal it. The
        // constructor has already connected that signal, so regionChosen would store and show
        // before the binding below exists.
        const QSignalBlocker block(regions);
        for (int r = 1; r <= Regions; ++r)
            regions->addItem(QString::number(r));
        regions->setCurrentIndex(0);
    }
    onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    hiddenOption->addItems({LoadStringFromID(2082), LoadStringFromID(2083)});
    // Six entries for the levels 1 to 6, so the list index is the level less one. Their order is
    // part of the record's meaning.
    for (int text : {1962, 1963, 1815, 681, 281, 282})
        level->addItem(LoadStringFromID(text));
    // The shown region of the shown stream, as one binding: its controls
    // and rectangle move with the region choice.
    binder().custom(
        F::item(m_roi, VideoRoiRecord::Regions.span()), [this](const FieldBytes& f) { showRegion(f); },
        [this](FieldBytes& f) { storeRegion(f); });
    rebuildChannelRows();
}

QVector<ChannelRow> VideoRoi::channelRows() const
{
    // The rows are the streams, each a record of its own.
    QVector<ChannelRow> rows;
    const int texts[Streams] = {254, 704, 316};
    for (int s = 0; s < Streams; ++s)
        rows.append({LoadStringFromID(texts[s]), s, true});
    return rows;
}

void VideoRoi::showRegion(const FieldBytes& f)
{
    using namespace VideoRoiRecord;
    const RecordField at = VideoRoiRecord::Regions[m_region];
    onOff->setCurrentIndex(int(f.value(at.part(Region::OnOff))));
    hiddenOption->setCurrentIndex(int(f.value(at.part(Region::Hidden))));
    // Level 3 selects index 2. A byte of 0 gives -1, which leaves the list with no entry selected.
    level->setCurrentIndex(int(f.value(at.part(Region::Level))) - 1);
    value->setText(QString::number(f.value(at.part(Region::Value))));
    // Read back from the controls, not from the record: a byte that matches no entry is remembered
    // as -1, so it does not look like a change when the region is stored.
    m_shown = {onOff->currentIndex(), hiddenOption->currentIndex(), level->currentIndex(), value->text()};
    // The device's words as far as the grid reaches: a word past it (any
    // value a device may send) is drawn to the grid's edge, never as a
    // rectangle whose far edge cannot be counted. Untouched, the words go
    // back as they came.
    const auto onGrid = [&f, &at](RecordField word, int limit) {
        // The limit is applied while the word is still unsigned. 4294967295 becomes the limit;
        // converted to int first, it would turn into -1 and slip under it.
        return int(std::min<quint32>(f.value(at.part(word)), quint32(limit)));
    };
    const GridRectFields& rect = Region::Rect;
    m_editor.show(QRect(onGrid(rect.left, RoiRectEditor::GridWidth), onGrid(rect.top, RoiRectEditor::GridHeight),
                        onGrid(rect.width, RoiRectEditor::GridWidth), onGrid(rect.height, RoiRectEditor::GridHeight)));
    m_preview.redraw();
}

void VideoRoi::storeRegion(FieldBytes& f)
{
    using namespace VideoRoiRecord;
    const RecordField at = VideoRoiRecord::Regions[m_region];
    // A choice showing no entry keeps the device's byte.
    if (onOff->currentIndex() != m_shown.onOff && onOff->currentIndex() >= 0)
        f.setValue(at.part(Region::OnOff), quint32(onOff->currentIndex()));
    if (hiddenOption->currentIndex() != m_shown.hidden && hiddenOption->currentIndex() >= 0)
        f.setValue(at.part(Region::Hidden), quint32(hiddenOption->currentIndex()));
    // Back to counting from 1: index 2 is stored as level 3.
    if (level->currentIndex() != m_shown.level && level->currentIndex() >= 0)
        f.setValue(at.part(Region::Level), quint32(level->currentIndex() + 1));
    // Text that is no number, or one above 255, is passed over and the byte keeps its value, even
    // if a caller has not asked m_typed first.
    if (value->text() != m_shown.value)
        if (const std::optional<qint64> v = TypedInput::wholeNumber(value->text()); v && *v <= 255)
            f.setValue(at.part(Region::Value), quint32(*v));
    // All four words are written together from the editor's rectangle, so moving it also replaces
    // any word that showRegion had cut to the grid.
    if (m_editor.moved()) {
        const QRect g = m_editor.grid();
        const GridRectFields& rect = Region::Rect;
        f.setValue(at.part(rect.left), quint32(g.x()));
        f.setValue(at.part(rect.top), quint32(g.y()));
        f.setValue(at.part(rect.width), quint32(g.width()));
        f.setValue(at.part(rect.height), quint32(g.height()));
    }
    // The new baseline for the next store. Without it, a switch taken from 0 to 1, stored, and set
    // back to 0 would match the old baseline, and the 1 would stay in the record.
    m_shown = {onOff->currentIndex(), hiddenOption->currentIndex(), level->currentIndex(), value->text()};
}

void VideoRoi::regionChosen(int index)
{
    if (index < 0)
        return;
    // The region cannot be left while its typed value is refused. The list already shows the new
    // number, so it is set back to m_region, with signals blocked to keep this method from running
    // again.
    if (m_typed.refused(binder())) {
        const QSignalBlocker block(regions);
        regions->setCurrentIndex(m_region);
        return;
    }
    // storeRegion finds its block through m_region, so the old region must be stored before the
    // index moves. The other way round, its values would land in the newly chosen region.
    storeShown();
    m_region = index;
    showRecords();
}

bool VideoRoi::refuseChannel(const ChannelRow& row)
{
    return RecordPage::refuseChannel(row) || m_typed.refused(binder());
}

void VideoRoi::recordsShown()
{
    // A stream the camera sent no record for shows nothing to edit.
    const bool held = m_roi.holds(shownChannel());
    // The stream list is left out so that another stream can still be chosen. Disabling
    // previewArea also ends the dragging, since the event filter checks it.
    for (QWidget* w : std::initializer_list<QWidget*>{regions, onOff, level, value, previewArea})
        w->setEnabled(held);
    if (held)
        startPreview();
}

bool VideoRoi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != previewArea || !previewArea->isEnabled())
        return RecordPage::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a press that the editor accepts marks the page as edited. The moves that follow
        // just redraw.
        if (m_editor.press(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            postEdited();
            m_preview.redraw();
        }
        break;
    case QEvent::MouseMove:
        if (m_editor.move(static_cast<QMouseEvent*>(event)->position().toPoint()))
            m_preview.redraw();
        break;
    case QEvent::MouseButtonRelease:
        m_editor.release();
        break;
    default:
        break;
    }
    // The events are watched, not consumed: previewArea still gets them.
    return false;
}

void VideoRoi::startPreview()
{
    if (m_preview.running() || !online())
        return;
    // Nothing here depends on the stream chosen, so the same picture stays up while the streams
    // are switched. The flag takes the result of opening, and stays false if that fails.
    picture = openPreview(m_preview, 0, PreviewStreamRule::choose(PreviewStreamRule::Variant::SubStreamFast, {}));
}

void VideoRoi::stopPreview()
{
    m_preview.stop();
    picture = false;
}

void VideoRoi::paintOverlay(PreviewPainter& painter)
{
    // The far edge is moved one past the last pixel, and the edges are sorted in case the
    // rectangle is turned over: left 10 and right 19 fill 10 to 20, left 50 and right 29 fill 30
    // to 50. With right one less than left the width is zero and nothing is drawn.
    const int l = std::min(m_editor.left(), m_editor.right() + 1), r = std::max(m_editor.left(), m_editor.right() + 1);
    const int t = std::min(m_editor.top(), m_editor.bottom() + 1), b = std::max(m_editor.top(), m_editor.bottom() + 1);
    if (l == r || t == b)
        return;
    // An alpha of 153 out of 255 is 60 percent, so the picture shows through the red.
    painter.fill(QPolygonF({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}), QColor(255, 0, 0, 153));
}
