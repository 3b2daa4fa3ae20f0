// The toast service: Msg() << text shows a short notice at the bottom right
// of the desktop that closes by itself.
#pragma once

#include <QObject>
#include <QString>

class Window_Main;
class Widget_Popup;

class Model_MsgHelper : public QObject
{
    Q_OBJECT
public:
    explicit Model_MsgHelper(QObject* parent = nullptr);

    // Shows a toast of kind (0 text, 1 snapshot, 2 record file, 3 exported
    // file) for msec ms; an empty text or a path whose suffix does not fit the
    // kind shows nothing. Returns the toast shown, or nullptr.
    Widget_Popup* Popup(const QString& text, int kind, int msec);
    // Popup(text, 0, 3000)
    Model_MsgHelper& operator<<(const QString& text);
    // Popup(text, 0, msec)
    void setMsg(const QString& text, int msec);
    void WriteLine(const QString& text);
    void setWinMain(Window_Main* mainWindow) { m_winMain = mainWindow; }
    Window_Main* winMain() const { return m_winMain; }

signals:
    void writeLineRequest(const QString& text);
    // A toast's record-file picture was clicked; the main window opens the
    // file in the stand-alone local player.
    void openVideoRequest(const QString& path, quint64 startTime);

private:
    Window_Main* m_winMain = nullptr;
};

// The process-wide toast service of the service locator.
Model_MsgHelper* Msg();
// Msg() << text << more: shows each text as a toast for 3000 ms; nothing
// before the service locator has made the service. Texts must be QStrings
// (LoadStringFromID(n), QString("...")): a bare literal has no class type.
Model_MsgHelper* operator<<(Model_MsgHelper* helper, const QString& text);
