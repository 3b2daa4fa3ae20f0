// A device's configuration dialog: a frameless window with a title bar above
// the dialog body. The device list and the live view open it for an online
// device, run it with exec() and destroy it afterwards. The first page is
// made and queried inside the constructor, so exec() shows the dialog once
// the device answered that query or it timed out.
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

public slots:
    void moveWindow(QPoint offset);
    void doCloseDialog();

private:
    Dialog_TitleBar* m_titleBar;
    RemoteSetWidget* m_body;
    TQDevice* m_device;
};
