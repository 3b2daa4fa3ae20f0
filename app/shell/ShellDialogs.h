// The dialogs the main window opens that other subsystems provide: the
// local settings (general, files, alarm sounds, import), the first-run
// wizard, the log file viewer (shown in a frame titled text 1343), and the
// local picture viewer and video player the main window keeps for its life.
// A seam of any number of parts (TQSeam<ShellDialogs>): the part of the
// subsystem that provides a dialog overrides its functions; the main window
// frames the content with its title and runs it. Without a part the entries
// stay disabled and nothing opens.
#pragma once

#include <Dialog_Base.h>

#include <QLayout>
#include <QString>

class TQDevice;
class Widget_DialogBase;

// Fixes a frame at a size of its own rather than its content's (the viewers'
// 800 x 600 frames).
inline void fixFrameSize(Dialog_Base* frame, const QSize& size)
{
    frame->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    frame->setFixedSize(size);
}

class ShellDialogs
{
public:
    virtual ~ShellDialogs() = default;

    virtual bool offersLocalSettings() const { return false; }
    // A new content of the dialog; null when this part has none.
    virtual Widget_DialogBase* makeLocalSettings() { return nullptr; }

    virtual bool offersWizard() const { return false; }
    virtual Widget_DialogBase* makeWizard() { return nullptr; }

    virtual bool offersOpenLog() const { return false; }
    virtual Widget_DialogBase* makeOpenLog() { return nullptr; }

    // The picture viewer: its content also implements LocalPictureViewer.
    virtual bool offersPictureViewer() const { return false; }
    virtual Widget_DialogBase* makePictureViewer() { return nullptr; }

    // The local video player: its content also implements LocalVideoPlayer.
    virtual bool offersVideoPlayer() const { return false; }
    virtual Widget_DialogBase* makeVideoPlayer() { return nullptr; }

    // The remote configuration dialog of an online device, run modally by
    // the part itself (the device pages open it; their buttons stay hidden
    // without a part).
    virtual bool offersRemoteConfig() const { return false; }
    virtual void runRemoteConfig(TQDevice* device) {}
};

// What the shell asks of the picture viewer's content.
class LocalPictureViewer
{
public:
    virtual ~LocalPictureViewer() = default;
    // Puts the path at the top of the viewer's list and shows the picture.
    virtual void openNewPicture(const QString& path) = 0;
};

// What the shell asks of the local video player's content.
class LocalVideoPlayer
{
public:
    virtual ~LocalVideoPlayer() = default;
    // Loads and plays the file from time (microseconds since 1970).
    virtual void setFileName(const QString& file, quint64 time) = 0;
    // The player's frame closes: stop playing.
    virtual void closeRsp() = 0;
};
