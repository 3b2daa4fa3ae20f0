// The surface of a live tile: the widget whose view the play SDK draws into.
// While a stream is attached, the view layer's OpenGL child covers the whole
// surface and Qt paints nothing here; without one, the surface shows its
// idle picture (the edition's logo, or the tile's background).
#pragma once

#include <QPixmap>
#include <QWidget>

struct _TQ_PREVIEW_;

class VideoScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VideoScreen(QWidget* parent = nullptr);

    // Records the stream shown (record null: a start that was refused) and
    // switches the idle picture off.
    void attach(void* adapterHandle, _TQ_PREVIEW_* record);
    // Back to the idle picture; the play SDK's view is hidden until the next
    // attach.
    void detach();
    // Back to the idle picture for good: the stream shown is being stopped
    // elsewhere and its view goes with it later, so no attach shows that
    // view again (it would cover the next stream's view or show a stale
    // picture meanwhile).
    void retire();

    bool videoAttached() const { return m_videoAttached; }
    _TQ_PREVIEW_* previewRecord() const { return m_record; }
    bool showsLogo() const { return m_logo; }
    // Whether a paint draws the idle picture (else the surface paints nothing).
    bool paintsIdlePicture() const { return m_logo && !(m_videoAttached && m_record); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showViews(bool shown);
    void repaintIfIdleChanged(bool wasIdle);

    void* m_adapterHandle = nullptr;
    _TQ_PREVIEW_* m_record = nullptr;
    bool m_videoAttached = false;
    bool m_logo = false;
    QPixmap m_logoPixmap; // loaded at the first idle paint
};
