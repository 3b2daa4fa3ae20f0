/*
 * Requests from an attached panel arrive as signals, are turned into a command with two values,
 * and go through send to the channel of whichever cell is selected at that moment. The dialog and
 * its own panel are built on first need by ensureDialog, which the accessors and openPtzPanel call
 * before touching them. Results come back through a callback, which shows a toast on failure or
 * lets the preset marks follow on success.
 */
#include "WallPtzControl.h"

#include "LiveAdapter.h"
#include "LiveRights.h"
#include "LiveToast.h"
#include "PreviewVideoFrame.h"
#include "PtzControlRequest.h"
#include "TQVideoScreen.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

WallPtzControl::WallPtzControl(TQVideoScreen* wall, QObject* parent)
    : QObject(parent)
    , m_wall(wall)
{
}

WallPtzControl::~WallPtzControl()
{
    // If the wall was destroyed first, the guarded pointer is already null and the delete does
    // nothing.
    delete m_dialog;
}

bool WallPtzControl::ensureDialog()
{
    // The flag tells a dialog not built yet from one that went with the wall; testing the pointer
    // alone would build a second dialog on a wall that is going away.
    if (!m_built) {
        m_built = true;
        m_panel = new Widget_MainView_PTZ;
        m_dialog = new Dialog_Base(m_panel, LoadStringFromID(753), m_wall);
        m_dialog->hide();
        attach(m_panel);
    }
    return m_dialog;
}

Widget_MainView_PTZ* WallPtzControl::panel()
{
    // m_panel is a plain pointer that is never reset, so it is handed out only while the dialog
    // still exists.
    return ensureDialog() ? m_panel : nullptr;
}

Dialog_Base* WallPtzControl::dialog()
{
    ensureDialog();
    return m_dialog;
}

void WallPtzControl::attach(Widget_MainView_PTZ* panel)
{
    connect(panel, &Widget_MainView_PTZ::ptzNormalCtrlReq, this, &WallPtzControl::ptzNormalCtrl);
    connect(panel, &Widget_MainView_PTZ::ptzPresetCtrlReq, this, &WallPtzControl::ptzPresetCtrl);
    connect(panel, &Widget_MainView_PTZ::ptzCruiseCtrlReq, this, &WallPtzControl::ptzCruiseCtrl);
}

void WallPtzControl::openPtzPanel()
{
    if (!ensureDialog())
        return;
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    if (!cell) {
        LiveToast::show(LoadStringFromID(760));
        return;
    }
    TQGroupChannel* channel = cell->getChannel();
    if (!channel) {
        LiveToast::show(LoadStringFromID(761));
        return;
    }
    TQGroupDevice* groupDevice = qobject_cast<TQGroupDevice*>(channel->parent());
    // The user's PTZ right is always required. The device's remote right is checked as well only
    // when the channel's parent is a group device.
    if (!TQSeam<LiveRights>::one().userPtz(channel) || (groupDevice && !groupDevice->devRemoteRight(2, channel))) {
        LiveToast::show(LoadStringFromID(762));
        return;
    }
    // A dialog never shown yet has not taken its laid-out height.
    if (QLayout* layout = m_dialog->layout())
        layout->activate();
    const QWidget* window = m_wall->window();
    QPoint at(window->geometry().left(), window->geometry().bottom() - m_dialog->height());
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // For a screen area of 1920 by 1040 at the origin, the adjusted area ends at x 1916 and y
    // 1036. With no screen at all the wanted corner is used as it is.
    if (screen)
        at = dialogPosition(at, screen->availableGeometry().adjusted(0, 0, -3, -3));
    m_dialog->move(at);
    m_dialog->show();
}

QPoint WallPtzControl::dialogPosition(const QPoint& wanted, const QRect& available)
{
    if (available.contains(wanted))
        return wanted;
    // Each coordinate is corrected on its own: in an area ending at 1916 and 1036, a wanted corner
    // of -20, 1100 becomes 0, 1036.
    QPoint at = wanted;
    if (at.x() < 0)
        at.setX(0);
    else if (at.x() > available.right())
        at.setX(available.right());
    if (at.y() < 0)
        at.setY(0);
    else if (at.y() > available.bottom())
        at.setY(available.bottom());
    return at;
}

void WallPtzControl::hidePtzPanel()
{
    // A dialog not built yet is left unbuilt, since there is nothing to hide.
    if (m_dialog)
        m_dialog->hide();
}

void WallPtzControl::send(uint32_t command, uint32_t second, uint32_t third, std::function<void()> sent)
{
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    // Without a selected cell a null channel is passed on, so that case is left to
    // PtzControlRequest.
    PtzControlRequest::send(cell ? cell->getChannel() : nullptr, command, second, third, this,
                            [sent = std::move(sent)](bool ok) {
                                if (!ok)
                                    LiveToast::show(LoadStringFromID(763));
                                else if (sent)
                                    sent();
                            });
}

void WallPtzControl::ptzNormalCtrl(UINT command, UINT flag, UINT speed)
{
    send(command, flag, speed);
}

void WallPtzControl::ptzPresetCtrl(UINT index, UINT command)
{
    // The panel's index is raised by one for the request, so index 0 asks for preset 1.
    send(command, index + 1, 0, [this, command] {
        // The answer may come after the dialog has gone with the wall, and m_panel must not be
        // used then.
        if (!ensureDialog())
            return;
        // The marks live in the dialog's panel, whichever panel asked.
        if (command == PtzControlRequest::ClearPreset)
            m_panel->presetDeleteSuccess();
        else if (command == PtzControlRequest::SetPreset)
            m_panel->presetEditSuccess();
    });
}

void WallPtzControl::ptzCruiseCtrl(UINT flag, UINT)
{
    // The wall's cruise always names the device's first cruise.
    send(PtzControlRequest::CruiseCommand, flag, 1);
}
