// The demo's window: a video area that one live preview draws into, and the
// receiver of the connection's events. Logs every status to standard output.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

struct _TQ_PREVIEW_;

struct DemoOptions {
    QByteArray host = "127.0.0.1";
    uint32_t port = 6001;
    QByteArray user = "admin";
    QByteArray password;
    uint32_t channel = 0;
    uint8_t stream = 1; // 0 main, 1 sub
    uint32_t protocol = 0;
    int seconds = 0;    // 0: until the window closes
    bool untilShown = false; // leave once a picture of the stream is shown
    QString snapshot;   // PNG of the window before leaving
};

class DemoWindow : public QWidget {
    Q_OBJECT

public:
    explicit DemoWindow(const DemoOptions& options);
    ~DemoWindow() override;

    bool start();
    // 0 when the device was logged in and pictures were shown.
    int result() const { return m_loggedIn && m_pictures ? 0 : 1; }

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startPreview();
    void report();
    void finish();

    DemoOptions m_options;
    QWidget* m_video = nullptr;
    void* m_handle = nullptr;
    _TQ_PREVIEW_* m_preview = nullptr;
    QTimer m_reportTimer;
    QElapsedTimer m_clock;
    bool m_loggedIn = false;
    bool m_finished = false;
    uint64_t m_firstTime = 0;
    uint64_t m_lastTime = 0;
    int m_pictures = 0; // reports in which the played time moved on
};
