// A device's configuration dialog: a frameless window with a title bar above
// the dialog body. The device list and the live view open it for an online
// device, run it with exec() and destroy it afterwards. The first page is
// made inside the constructor and its query starts there; exec() shows the
// dialog at once, waiting for that answer.
#pragma once

#include <QDialog>

class Dialog_TitleBar;
class RemoteSetWidget;
class TQDevice;

class RemoteConfigDialogBase : public QDialog
{
    Q_OBJECT
public:
    RemoteConfigDialogBase(TQDevice* device, QWidget* parent = nullptr);

    RemoteSetWidget* body() const { return m_body; }
    Dialog_TitleBar* titleBar() const { return m_titleBar; }

    // Every way the dialog ends (its close button, Escape, accept or reject
    // from code) stops the pages' previews and tests first.
    void done(int result) override;

protected:
    // Escape with edits not saved asks before the dialog goes; without any
    // it closes the dialog as the close button does.
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void moveWindow(QPoint offset);
    void doCloseDialog();

private:
    void placeOver(const QWidget* over);

    Dialog_TitleBar* m_titleBar;
    RemoteSetWidget* m_body;
    TQDevice* m_device;
};
