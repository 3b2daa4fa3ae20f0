// What the parts of the map canvas that change the open map (EmapChannelDrop,
// EmapObjectEditor) use of the canvas: the mode, the open map with its view,
// its objects and the channels its hotspots show. The canvas fills it for
// the parts it owns, so that they never include the canvas's header; the
// names are the parts' own, not the canvas's methods they stand for.
#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>

#include <functional>

class QWidget;
class TQEmap;
class TQEmapObject;
class TQGroupChannel;
class TQPicLable;
class Widget_emap_Object;

struct EmapCanvas
{
    // The canvas itself: the parent of the dialogs a part opens, and what
    // their connections live as long as.
    QWidget* widget = nullptr;

    std::function<bool()> editing;
    std::function<void(bool)> setEditing;

    // The open map's record and its entry in the map list, null while none
    // is open.
    std::function<TQEmap*()> openMap;
    std::function<TQPicLable*()> mapEntry;
    // Where the picture lies on the canvas, and the part of the overview's
    // space it shows.
    std::function<QRectF()> pictureArea;
    std::function<QRectF()> shownPart;

    std::function<QList<Widget_emap_Object*>()> mapObjects;
    std::function<Widget_emap_Object*()> selectedOne;
    // The open map has a hotspot of the channel.
    std::function<bool(int channelId)> showsChannel;
    // A widget for a stored object joins the map's objects.
    std::function<Widget_emap_Object*(TQEmapObject*)> addObjectOf;
    // The object leaves the map's objects (and the selection) and is deleted.
    std::function<void(Widget_emap_Object*)> dropObject;
    std::function<void(Widget_emap_Object*)> makeSelected;
    // A new object stands with its anchor on a canvas point, on top; its
    // position is stored in the overview's space.
    std::function<void(Widget_emap_Object*, QPoint)> placeObject;

    // The channels of the open map's hotspots, by channel id.
    std::function<TQGroupChannel*(int channelId)> shownChannelOf;
    std::function<void(int channelId, TQGroupChannel*)> noteShownChannel;
    std::function<void(int channelId)> forgetShownChannel;

    // The page shows or hides its buttons for an object of the type
    // (TQEmapObject::Type, -1 for none).
    std::function<void(bool show, int type)> showObjectButtons;
};
