// Shows a clip through a live play instance in a window: the view layer with
// zoom, aspect, on-screen text, an overlay drawn by the application and
// snapshots; with --audio, the instance's sound too.
//
//   tqplay_viewdemo CLIP.264|CLIP.265 [--audio FILE] [--shot FILE.png]
//
// Keys: Z zoom into the centre and back, A keep the picture's proportion or
// fill, T text on and off, O overlay on and off, S snapshot into the current
// folder, Q quit; with sound, M mute and unmute, + and - the volume. With
// --audio, FILE is raw 8 kHz G.711 played beside the picture (µ-law when its
// name says "mulaw" or ends in .ul, else A-law). With --shot, the window takes
// one snapshot of the view after a second of play, writes it to FILE and
// quits.
#include "FrameSource.h"
#include "TQPlay.h"
#include "TQPlayQtView.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Feeds the clip in a loop at its own pace, with running sequence numbers and
// time stamps, as a camera would.
class Feeder {
public:
    Feeder(void* handle, const tqtest::FrameSource& src) : m_handle(handle), m_src(src)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Feeder()
    {
        m_stop = true;
        m_thread.join();
    }
    long frames() const { return m_fed.load(); }

private:
    void run()
    {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t period = m_src.frames().back().deliverAtUs + 40000;
        for (long k = 0; !m_stop; ++k) {
            const auto& f = m_src.frames()[size_t(k) % m_src.frames().size()];
            const uint64_t at = uint64_t(k / long(m_src.frames().size())) * period + f.deliverAtUs;
            std::this_thread::sleep_until(start + std::chrono::microseconds(at));
            tqtest::FrameFields fields = f.fields;
            if (fields.type != 'A') // audio is outside the pictures' sequence
                fields.seq = ++m_videoSeq;
            fields.time = uint64_t(QDateTime::currentMSecsSinceEpoch()) * 1000u;
            fields.timestamp = 1000000u + at;
            std::vector<uint8_t> bytes = tqtest::MakeFrame(fields, f.payload);
            TQPlayInputNetFrame(m_handle, reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()),
                                int(bytes.size()));
            ++m_fed;
        }
    }

    void* m_handle;
    const tqtest::FrameSource& m_src;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_fed{0};
    uint32_t m_videoSeq = 0;
    std::thread m_thread;
};

class DemoWindow : public QWidget {
public:
    DemoWindow(const tqtest::FrameSource& src, const QString& clip, bool sound) : m_clip(clip)
    {
        setWindowTitle("tqplay_viewdemo - " + clip);
        auto* layout = new QVBoxLayout(this);
        m_video = new QWidget(this);
        m_video->setMinimumSize(480, 300);
        m_status = new QLabel(this);
        layout->addWidget(m_video, 1);
        layout->addWidget(m_status);
        resize(800, 560);

        m_handle = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
        TQPlaySetPlayWnd(m_handle, m_video);
        TQPlaySetCushionRange(m_handle, 1, 200);
        TQPlayRenderActualProportion(m_handle, 1);
        TQPlayRegisterDrawFun_s(m_handle, &DemoWindow::drawOverlay, this, m_video);
        TQPlayStartPlay(m_handle);
        if (sound) {
            m_sound = TQPlayOpenSound(m_handle) == 0 ? "sound on" : "no sound: is a PulseAudio server running?";
            m_volume = TQPlayGetPlayVolume_s(m_handle);
        }
        m_feeder = std::make_unique<Feeder>(m_handle, src);

        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, &DemoWindow::refresh);
        tick->start(200);
        refresh();
    }
    ~DemoWindow() override
    {
        m_feeder.reset();
        TQPlayStopPlay(m_handle);
        TQPlayDestroyPlayInstance(m_handle);
    }

    bool snapshot(const QString& path)
    {
        const bool ok = TQPlayCapturePicture(m_handle, path.toUtf8().constData()) == 0;
        m_message = ok ? "snapshot " + path : "snapshot failed";
        refresh();
        return ok;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Z: toggleZoom(); break;
        case Qt::Key_A:
            m_aspect = !m_aspect;
            TQPlayRenderActualProportion(m_handle, m_aspect ? 1 : 0);
            break;
        case Qt::Key_T:
            m_text = !m_text;
            if (!m_text)
                TQPlayRemoveOsdstring(m_handle, 0);
            break;
        case Qt::Key_O: m_overlay = !m_overlay; break;
        case Qt::Key_S:
            snapshot("snapshot-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss") + ".png");
            break;
        case Qt::Key_M:
            if (TQPlaySetMute_s(m_handle, TQPlayGetMute_s(m_handle) == 0) == 0)
                m_sound = TQPlayGetMute_s(m_handle) ? "muted" : "sound on";
            break;
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            m_volume = std::clamp(m_volume + (e->key() == Qt::Key_Plus ? 10 : -10), 0, 100);
            if (TQPlaySetPlayVolume_s(m_handle, m_volume) == 0)
                m_sound = QString("volume %1").arg(m_volume);
            break;
        case Qt::Key_Q: close(); break;
        default: QWidget::keyPressEvent(e); return;
        }
        refresh();
    }

private:
    void toggleZoom()
    {
        int w = 0, h = 0;
        TQPlayGetPlayPicSize(m_handle, &w, &h);
        m_zoom = !m_zoom && w > 0;
        if (m_zoom) // margins of the centre half, in picture pixels
            TQPlayAdjustViewArea(m_handle, w / 4, w / 4, h / 4, h / 4);
        else
            TQPlayAdjustViewArea(m_handle, 0, w, 0, h);
    }

    void refresh()
    {
        int w = 0, h = 0;
        TQPlayGetPlayPicSize(m_handle, &w, &h);
        if (m_text) {
            // The text rectangle's origin is the view's bottom left.
            __osd_info_t item{};
            std::strcpy(item.fontName, "DejaVu Sans");
            item.fontSize = 14;
            item.red = 255;
            item.green = 255;
            item.blue = 64;
            item.left = 12 + int(m_feeder->frames() / 25 % 2); // moves: the slot shows anew
            item.top = m_video->height() - 32;
            item.right = item.left + 400;
            item.bottom = item.top + 20;
            std::snprintf(item.text, sizeof(item.text), "%s  %dx%d  %ld frames",
                          QFileInfo(m_clip).fileName().toUtf8().constData(), w, h, m_feeder->frames());
            TQPlaySetOsdString(m_handle, 0, &item);
        }
        m_status->setText(QString("Z zoom %1 | A aspect %2 | T text %3 | O overlay %4 | S snapshot | Q quit  %5  %6")
                              .arg(m_zoom ? "on" : "off", m_aspect ? "kept" : "fill",
                                   m_text ? "on" : "off", m_overlay ? "on" : "off", m_message, m_sound));
    }

    // Drawn by the view after the picture, in view pixels from the bottom
    // left, with immediate-mode GL, as the analysis pages draw their rules.
    static void drawOverlay(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
    {
        auto* self = static_cast<DemoWindow*>(user);
        if (!self->m_overlay)
            return;
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(
            QOpenGLContext::currentContext());
        const float w = float(width), h = float(height);
        gl->glLineWidth(3);
        gl->glBegin(GL_LINE_LOOP);
        gl->glColor3f(1, 0, 0);
        gl->glVertex2f(w * 0.3f, h * 0.3f);
        gl->glVertex2f(w * 0.7f, h * 0.3f);
        gl->glVertex2f(w * 0.7f, h * 0.7f);
        gl->glVertex2f(w * 0.3f, h * 0.7f);
        gl->glEnd();
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glBegin(GL_QUADS);
        gl->glColor4f(1, 1, 0, 0.3f);
        gl->glVertex2f(w * 0.05f, h * 0.05f);
        gl->glVertex2f(w * 0.25f, h * 0.05f);
        gl->glVertex2f(w * 0.25f, h * 0.2f);
        gl->glVertex2f(w * 0.05f, h * 0.2f);
        gl->glEnd();
    }

    QString m_clip;
    QWidget* m_video = nullptr;
    QLabel* m_status = nullptr;
    void* m_handle = nullptr;
    std::unique_ptr<Feeder> m_feeder;
    bool m_zoom = false, m_aspect = true, m_text = true, m_overlay = true;
    QString m_message;
    QString m_sound;
    int m_volume = 50;
};

} // namespace

int main(int argc, char** argv)
{
    TQPlayQtViewPrepareApplication();
    QApplication app(argc, argv);
    QString shot, audio;
    bool usage = argc < 2 || argc % 2 != 0;
    for (int i = 2; !usage && i + 1 < argc; i += 2) {
        if (QString(argv[i]) == "--shot")
            shot = QString::fromLocal8Bit(argv[i + 1]);
        else if (QString(argv[i]) == "--audio")
            audio = QString::fromLocal8Bit(argv[i + 1]);
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s CLIP.264|CLIP.265 [--audio FILE] [--shot FILE.png]\n", argv[0]);
        return 2;
    }
    const QString clip = QString::fromLocal8Bit(argv[1]);
    tqtest::FrameSource src;
    src.appendClip(argv[1], 0, 0);
    if (src.frames().empty()) {
        std::fprintf(stderr, "%s: no frames\n", argv[1]);
        return 1;
    }
    if (!audio.isEmpty()) {
        const bool mulaw = QFileInfo(audio).fileName().contains("mulaw") || audio.endsWith(".ul");
        // 40 ms frames of two 160-code packets, as devices send them.
        const size_t before = src.frames().size();
        src.appendAudio(audio.toStdString(), mulaw ? TQ_ACODEC_G711U : TQ_ACODEC_G711A, 160, 2);
        if (src.frames().size() == before) {
            std::fprintf(stderr, "%s: no audio\n", audio.toLocal8Bit().constData());
            return 1;
        }
    }
    TQPlayInitPlayLib(nullptr, 0, nullptr);
    TQPlayQtViewInstall();
    int rc = 0;
    {
        DemoWindow window(src, clip, !audio.isEmpty());
        window.show();
        if (!shot.isEmpty()) {
            QTimer::singleShot(1500, &window, [&, shot] {
                if (!window.snapshot(shot))
                    rc = 1;
                // What the screen shows, for a look at texts and overlay.
                window.screen()->grabWindow(0).save(shot + ".screen.png");
                app.quit();
            });
        }
        app.exec();
    }
    TQPlayDeinitPlayLib();
    return rc;
}
