// A cell of the live video wall: a framed box around one live tile. It binds
// channels to the tile, making sure no other cell of any wall shows the same
// channel; forwards the operator's commands to the tile after the user's
// channel rights; keeps the picture clear of the floating control bar;
// starts the drag of a cell onto another; and shows up to seven one-letter
// status marks in the picture.
#pragma once

#include "CellLook.h"

#include <QTQAdapterRecords.h>

#include <QFrame>
#include <QPointer>

class PreviewVideo;
class TQGroupChannel;

class PreviewVideoFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char* DragMimeType = "preview-video-drag";

    explicit PreviewVideoFrame(QWidget* parent = nullptr);

    TQGroupChannel* getChannel() const;
    PreviewVideo* tile() const { return m_tile; }

    // Binds a channel and starts it when its device is online; a channel
    // shown in another cell moves here. Null stops the cell.
    void setChannel(TQGroupChannel* channel);
    void stopPreview();

    // Commands; each does nothing while the tile has no channel.
    void startCapture();
    void startOrStopRecord();
    void startSwitchRecord();
    void switchVideoMode();
    void openSound(bool on);
    void openSoundSwitchVideo(bool on);
    void openOrCloseSound();

    // The floating bar moved over this cell (or left it).
    void controlBarEnter(bool entered, int barHeight);

    // Shows (on != 0) or removes one status mark in OSD slot 0 to 6.
    void SetOsdStatus(int type, signed char on, int slot, signed char flag);
    // The item last set for a slot (for the marks' tests and the view).
    const __osd_info_t& osdItem(int slot) const { return m_osd[slot]; }

    // What the cell last painted into its window's image (unknown before
    // its first paint there). A page turn that left the image alone where a
    // cell of the same look stood hands that look on to the cell that took
    // the place.
    const CellLook& shownLook() const { return m_shownLook; }
    void setShownLook(const CellLook& look) { m_shownLook = look; }

signals:
    void switchVideoFrame(PreviewVideoFrame* source, PreviewVideoFrame* target);
    void previewStoped(PreviewVideoFrame* cell);
    void videoStatusChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeTile();
    void clearMarks();

    // The last "on" state of M, I, R, H, the last flags of M and I, and the
    // last "on" state of P, A, O.
    bool m_markM = false, m_markI = false, m_markR = false, m_markH = false;
    bool m_flagM = false, m_flagI = false;
    bool m_markP = false, m_markA = false, m_markO = false;
    __osd_info_t m_osd[7];
    QPointer<TQGroupChannel> m_channel;
    PreviewVideo* m_tile;
    QPoint m_dragStart;
    bool m_barInside = false;
    int m_barHeight = 30;
    CellLook m_shownLook;
};
