// A page's live preview of one channel: the device's stream played into a
// surface widget of the page, an overlay drawn over the picture at every
// pass, the play instance's text items, a redraw on request and the time of
// the picture shown. Everything happens on the GUI thread; the adapter is
// reached through TQSeam<PreviewAdapter>::one(), so a fake runs it offscreen.
//
// The owner stops the preview before its overlay goes (the destructor stops
// it too, but a page's own members are gone by then).
#pragma once

#include "PreviewPainter.h"
#include "PreviewStreamRule.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <QTQAdapterRecords.h>

#include <array>
#include <cstdint>

struct _TQ_PREVIEW_;

class ChannelPreview
{
public:
    static constexpr int TextSlots = 36;

    // surface: where the picture is shown; overlay: drawn over it (may be
    // null), never owned.
    ChannelPreview(QWidget* surface, PreviewOverlay* overlay);
    ~ChannelPreview();
    ChannelPreview(const ChannelPreview&) = delete;
    ChannelPreview& operator=(const ChannelPreview&) = delete;

    // Gives a page's surface the grey the picture area shows before a
    // picture arrives, in every palette group, so that a disabled page
    // shows it too.
    static void dressSurface(QWidget* surface);

    // Starts the channel's stream into the surface, unless a preview runs:
    // true when one runs afterwards. A refused start leaves none, silently.
    bool start(void* handle, int channel, PreviewStreamRule::Choice stream);
    // Ends the stream (blocks until it has), if one runs.
    void stop();
    bool running() const { return m_record != nullptr; }
    int channel() const { return m_channel; }
    QWidget* surface() const { return m_surface; }

    // Draws the picture and the overlay again (the overlay changed).
    void redraw();
    // Microseconds since 1970 of the picture shown; 0 without a preview.
    uint64_t playedTime() const;

    // The text item built for a slot (view coordinates, y up, of a view
    // `height` high): public for the overlay's tests.
    static __osd_info_t textItem(const QString& text, const QRect& box, const QColor& colour, int height);

private:
    static void drawCallback(void* context, unsigned width, unsigned height, void* user, unsigned, unsigned);
    static void textCallback(void* user, int slot, const QString& text, const QRect& box, const QColor& colour);
    void paint(int height);
    void placeText(int slot, const QString& text, const QRect& box, const QColor& colour);
    unsigned long play() const;

    // What a slot shows as far as this preview knows: an item is sent only
    // when it differs, so that a redraw asks for no further pass.
    struct TextCopy
    {
        bool sent = false;
        bool usedThisPass = false;
        __osd_info_t item{};
    };

    QPointer<QWidget> m_surface;
    PreviewOverlay* m_overlay;
    void* m_handle = nullptr;
    _TQ_PREVIEW_* m_record = nullptr;
    int m_channel = -1;
    int m_height = 0;
    std::array<TextCopy, TextSlots> m_texts{};
};
