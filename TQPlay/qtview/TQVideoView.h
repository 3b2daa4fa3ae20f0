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
#include <vector>

class QOpenGLFunctions_2_1;
class QOpenGLShaderProgram;
struct VideoMailbox;

class TQVideoView : public QOpenGLWidget {
    Q_OBJECT

public:
    TQVideoView(QWidget* host, std::shared_ptr<VideoMailbox> box);
    ~TQVideoView() override;

    static QEvent::Type redrawEventType();

protected:
    bool event(QEvent* e) override;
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

    void takeMailbox();
    void upload();
    void resetState();
    void drawPicture(const TQRect& blt, int W, int H);
    void drawOverlay(const TQRect& blt, int W, int H);
    void updateTexts(int H);
    void drawTexts();

    std::shared_ptr<VideoMailbox> m_box;
    QOpenGLFunctions_2_1* m_gl = nullptr;
    QOpenGLShaderProgram* m_program = nullptr;
    unsigned m_textures[3] = {0, 0, 0};
    int m_texWidth = 0;
    int m_texHeight = 0;

    std::vector<uint8_t> m_picture; // the latest picture taken from the mailbox
    int m_picWidth = 0;
    int m_picHeight = 0;
    bool m_hasPicture = false;
    bool m_needUpload = false;

    TQRenderSettings m_settings;
    uint64_t m_settingsVersion = 0;
    ShownText m_texts[TQ_OSD_SLOTS];
};
