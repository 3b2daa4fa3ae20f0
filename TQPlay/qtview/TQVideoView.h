// The OpenGL child of a host widget that shows one renderer's pictures:
// planar YUV 4:2:0 as three textures converted by a BT.601 shader, the digital
// zoom as the projection, then the application's overlay draw callback and
// the on-screen texts. Drawing happens only here, on the GUI thread.
#pragma once

#include "Video/BaseRender.h"

#include <QEvent>
#include <QFont>
#include <QOpenGLWidget>
#include <QString>

#include <memory>

class QOpenGLFunctions_2_1;
class QOpenGLContextGroup;
struct VideoMailbox;

class TQVideoView : public QOpenGLWidget {
    Q_OBJECT

public:
    TQVideoView(QWidget* host, std::shared_ptr<VideoMailbox> box);
    ~TQVideoView() override;

    static QEvent::Type redrawEventType();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void initializeGL() override;
    void paintGL() override;

private:
    // An on-screen text as it is shown: kept while its item keeps its place.
    struct ShownText {
        bool shown = false;
        int left = 0;
        int top = 0;
        QRect box; // Qt coordinates
        QString text;
        QFont font;
        QColor color;
    };

    static constexpr int kWarmUpStepMs = 20;
    static int& pendingWarmUps();
    void warmUpLater();
    void setShown(bool shown);
    void releaseGL();
    void takeMailbox();
    void upload(const uint8_t* pixels);
    void resetState();
    void drawPicture(const TQRect& blt, int W, int H);
    bool drawOverlay(const TQRect& blt, int W, int H);
    void updateTexts(int H);
    bool drawTexts();

    std::shared_ptr<VideoMailbox> m_box;
    QOpenGLFunctions_2_1* m_gl = nullptr;
    QOpenGLContextGroup* m_group = nullptr; // whose shared program this view uses
    unsigned m_program = 0;
    unsigned m_textures[3] = {0, 0, 0};
    int m_texWidth = 0;
    int m_texHeight = 0;

    // The picture in the textures, by the mailbox's count.
    uint64_t m_uploaded = 0;
    int m_picWidth = 0;
    int m_picHeight = 0;

    TQRenderSettings m_settings;
    uint64_t m_settingsVersion = 0;
    ShownText m_texts[TQ_OSD_SLOTS];
};
