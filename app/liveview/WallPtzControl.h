// The wall's PTZ road: the PTZ dialog the cells' control bar opens, and the
// slots by which both PTZ panels of a page (the dialog's and the docked one)
// steer the wall's selected cell. The wall's floating control bar owns it.
//
// GUI thread only.
#pragma once

#include "Widget_MainView_PTZ.h"

#include <Dialog_Base.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>

class TQVideoScreen;

class WallPtzControl : public QObject
{
    Q_OBJECT
public:
    WallPtzControl(TQVideoScreen* wall, QObject* parent = nullptr);
    ~WallPtzControl() override;

    // Connects a panel's three requests to this road.
    void attach(Widget_MainView_PTZ* panel);

    // The dialog's panel, built with the dialog at the first call: the main
    // window shows before anyone asks for PTZ. Null once the wall is gone.
    Widget_MainView_PTZ* panel();
    // The dialog's top-left corner: wanted, unless it lies outside the
    // available area (the screen under the cursor, 3 pixels in from its
    // right and bottom edges), where each coordinate out of it is brought
    // to the nearest edge (0 for a negative one).
    static QPoint dialogPosition(const QPoint& wanted, const QRect& available);
    Dialog_Base* dialog();

public slots:
    // Checks the selected cell, its channel and the rights, then shows the
    // dialog at the bottom-left corner of the wall's window.
    void openPtzPanel();
    void hidePtzPanel();

    void ptzNormalCtrl(UINT command, UINT flag, UINT speed);
    void ptzPresetCtrl(UINT index, UINT command);
    void ptzCruiseCtrl(UINT flag, UINT value);

private:
    // Queues for the selected cell's channel; sent runs once the device's
    // session took the request, a toast says when it had none.
    void send(uint32_t command, uint32_t second, uint32_t third, std::function<void()> sent = {});

    // Builds the dialog and its panel once; false when the wall took the
    // dialog with it.
    bool ensureDialog();

    TQVideoScreen* m_wall;
    Widget_MainView_PTZ* m_panel = nullptr;
    // A child of the wall: it goes with the wall when the wall goes first.
    QPointer<Dialog_Base> m_dialog;
    bool m_built = false;
};
