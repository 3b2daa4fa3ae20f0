// The process's main window: a Window_Base that holds the control panel as
// a tab and opens every application page on request, in the window the page
// lives in. It keeps the page register, starts the log writer's thread, and
// on its first start shows only the control panel, centred at 1024 x 768.
#pragma once

#include "PageKind.h"
#include "Window_Base.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

class Widget_ControlPanel;

class Window_Main : public Window_Base
{
    Q_OBJECT
public:
    explicit Window_Main(QWidget* parent = nullptr);
    ~Window_Main() override;

    Widget_ControlPanel* controlPanel() const { return m_controlPanel; }
    // Opens or shows the page of that object name as its kind says (one
    // page, up to n pages, or one per main window); the page, or null when
    // no subsystem offers it.
    QWidget* openPage(const QString& objectName);

signals:
    // Stops the workers; each has run its stop slot when the emit returns.
    void quitSig();
    void recordStop();
    void updateOrNotRequest(bool);

public slots:
    void mainviewResponse();
    void playbackResponse();
    void importResponse();
    void logResponse();
    void accountResponse();
    void deviceResponse();
    void fileResponse();
    void eMapResponse();
    void localplayBackResponse();
    void localRecordSchedule();
    void AlarmConfigResponse();
    void DevInfoResponse();
    void controlpanelResponse();
    void systemResponse();
    void systemConfigureationResponse();
    void showWizard();
    void configChangedResponse(QString key, QVariant value);
    void closeResponse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Init();
    void CreateWidget();
    void restoreWindowsStatus();
    void CreateConnection();
    void runLocalSettings(int titleText);
    QWidget* createPage(const PageKind& kind);
    void showPage(QWidget* page, const PageKind& kind);

    Widget_ControlPanel* m_controlPanel = nullptr;
    bool m_askBeforeClose = true;
    bool m_liveViewRestored = false;
    // The single-instance pages by object name; a pointer is not cleared when
    // its tab closes, so the register is asked first.
    QHash<QString, QPointer<QWidget>> m_singlePages;
};
