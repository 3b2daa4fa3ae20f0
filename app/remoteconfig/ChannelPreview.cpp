/*
 * Plays a channel into a surface widget and draws an overlay on each pass. start() opens the
 * stream and registers drawCallback, which leads to paint(); that runs the overlay with a painter
 * whose texts come back through textCallback to placeText(). A slot's text is sent to the renderer
 * only when it changed, and paint() removes those the overlay did not draw this time. m_record
 * marks a running preview, and the drawing functions do nothing without it.
 */
#include "ChannelPreview.h"

#include "PreviewAdapter.h"
#include "PreviewGlPainter.h"

#include <TQSeam.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPalette>

#include <cstring>

ChannelPreview::ChannelPreview(QWidget* surface, PreviewOverlay* overlay)
    : m_surface(surface)
    , m_overlay(overlay)
{
}

ChannelPreview::~ChannelPreview()
{
    stop();
}

void ChannelPreview::dressSurface(QWidget* surface)
{
    surface->setAutoFillBackground(true);
    QPalette palette = surface->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(100, 100, 100));
        palette.setColor(group, QPalette::WindowText, Qt::black);
    }
    surface->setPalette(palette);
}

unsigned long ChannelPreview::play() const
{
    return m_record ? reinterpret_cast<unsigned long>(m_record->play) : 0;
}

bool ChannelPreview::start(void* handle, int channel, PreviewStreamRule::Choice stream)
{
    // A running preview is kept even when another channel or stream is asked for; to switch, call
    // stop() first.
    if (m_record)
        return true;
    if (!handle || !m_surface || channel < 0)
        return false;
    QTQNetPreviewParam net{};
    net.channel = uint32_t(channel);
    net.type = stream.stream;
    net.protocol = 0; // TCP
    net.autoreconnect = 1;
    net.user = this;
    // The surface takes the stream's status events and ignores them; it
    // lives as long as the preview.
    net.receiver = m_surface;
    net.previewMode = stream.mode;
    PlayPreviewParam view{};
    view.widget = m_surface;
    _TQ_PREVIEW_* record = TQSeam<PreviewAdapter>::one().startPreview(handle, &net, &view);
    // Nothing has been stored yet, so a refused start leaves the members as they were.
    if (!record)
        return false;
    m_handle = handle;
    m_record = record;
    m_channel = channel;
    // A new play instance starts with empty text slots.
    m_texts = {};
    // Comes after m_record is set, because play() reads the play instance from it.
    TQSeam<PreviewAdapter>::one().registerDrawFun(m_handle, play(), &ChannelPreview::drawCallback, this, m_surface);
    return true;
}

// May be called repeatedly: without a record it returns at once. m_channel keeps the last channel,
// so use running() to tell whether one plays.
void ChannelPreview::stop()
{
    if (!m_record)
        return;
    _TQ_PREVIEW_* record = m_record;
    void* handle = m_handle;
    // Cleared before the stream is stopped, so a draw pass that arrives meanwhile finds no record
    // and returns.
    m_record = nullptr;
    TQSeam<PreviewAdapter>::one().stopPreview(handle, record);
    m_texts = {};
}

void ChannelPreview::redraw()
{
    if (m_record)
        TQSeam<PreviewAdapter>::one().repaint(m_handle, play());
}

uint64_t ChannelPreview::playedTime() const
{
    return m_record ? TQSeam<PreviewAdapter>::one().curPlayedTime(m_handle, play()) : 0;
}

void ChannelPreview::drawCallback(void*, unsigned, unsigned height, void* user, unsigned, unsigned)
{
    if (auto* preview = static_cast<ChannelPreview*>(user))
        preview->paint(int(height));
}

void ChannelPreview::textCallback(void* user, int slot, const QString& text, const QRect& box, const QColor& colour)
{
    static_cast<ChannelPreview*>(user)->placeText(slot, text, box, colour);
}

void ChannelPreview::paint(int height)
{
    if (!m_record)
        return;
    // Kept for placeText, whose callback carries no height but needs it to turn the y axis.
    m_height = height;
    QOpenGLFunctions_2_1* gl = nullptr;
    // Without a current context the painter is given a null function table.
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
    // Marks every slot unused; placeText marks the ones drawn in this pass, and the loop at the
    // end removes those that were sent earlier but not drawn now.
    for (TextCopy& copy : m_texts)
        copy.usedThisPass = false;
    PreviewGlPainter painter(gl, height, &ChannelPreview::textCallback, this);
    if (m_overlay)
        m_overlay->paintOverlay(painter);
    // Texts the overlay no longer draws leave the picture.
    for (int slot = 0; slot < TextSlots; ++slot) {
        TextCopy& copy = m_texts[size_t(slot)];
        if (copy.sent && !copy.usedThisPass) {
            TQSeam<PreviewAdapter>::one().removeOsd(m_handle, play(), slot);
            copy.sent = false;
        }
    }
}

// Builds the item with y counted from the bottom. In a view 100 high, a box with top 10 and height
// 20 gets top 70 and bottom 90, so the item's top is the smaller number and the box's lower edge.
__osd_info_t ChannelPreview::textItem(const QString& text, const QRect& box, const QColor& colour, int height)
{
    __osd_info_t item{};
    item.fontSize = 12;
    item.fontSize2 = 12;
    item.red = uint8_t(colour.red());
    item.green = uint8_t(colour.green());
    item.blue = uint8_t(colour.blue());
    item.left = box.left();
    // Left plus width, since QRect::right() would give one less.
    item.right = box.left() + box.width();
    item.top = height - (box.top() + box.height());
    item.bottom = height - box.top();
    // Cut at the last whole character that fits with its terminator.
    const QByteArray utf8 = text.toUtf8();
    // One byte is held back for the terminator, which the zeroed item already supplies.
    int length = std::min<int>(utf8.size(), int(sizeof(item.text)) - 1);
    // A byte of the form 10xxxxxx continues a character. If the cut falls before the third byte of
    // a three-byte character, the length steps back two and drops it whole.
    while (length > 0 && length < utf8.size() && (uchar(utf8[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(item.text, utf8.constData(), size_t(length));
    return item;
}

// Sends a slot's text only when it differs from the one sent last. A slot number out of range is
// ignored.
void ChannelPreview::placeText(int slot, const QString& text, const QRect& box, const QColor& colour)
{
    if (slot < 0 || slot >= TextSlots || !m_record)
        return;
    TextCopy& copy = m_texts[size_t(slot)];
    // Set before the comparison, so an unchanged text also counts as drawn and paint() does not
    // remove it.
    copy.usedThisPass = true;
    __osd_info_t item = textItem(text, box, colour, m_height);
    if (copy.sent && std::memcmp(&copy.item, &item, sizeof(item)) == 0)
        return;
    // The renderer knows a shown item by its place: a new text or colour at
    // the same place shows only when the item is removed and set again.
    if (copy.sent && copy.item.left == item.left && copy.item.top == item.top)
        TQSeam<PreviewAdapter>::one().removeOsd(m_handle, play(), slot);
    copy.item = item;
    copy.sent = true;
    TQSeam<PreviewAdapter>::one().setOsd(m_handle, play(), slot, &copy.item);
}
