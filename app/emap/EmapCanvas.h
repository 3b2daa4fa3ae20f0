// What the parts of the map canvas that change the open map (EmapChannelDrop,
// EmapObjectEditor) use of the canvas: the mode, the open map with its view,
// its objects and the channels its hotspots show. The canvas fills it for
// the parts it owns, so that they never include the canvas's header.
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

    std::function<bool()> isEditMode;
    std::function<void(bool)> setEditMode;

    // The open map's record and its entry in the map list, null while none
    // is open.
    std::function<TQEmap*()> record;
    std::function<TQPicLable*()> getCurPicLable;
    // Where the picture lies on the canvas, and the part of the overview's
    // space it shows.
    std::function<QRectF()> outputRect;
    std::function<QRectF()> viewRect;

    std::function<QList<Widget_emap_Object*>()> objects;
    std::function<Widget_emap_Object*()> selectedObject;
    // The open map has a hotspot of the channel.
    std::function<bool(int channelId)> checkEmapObjectInMap;
    // A widget for a stored object joins the map's objects.
    std::function<Widget_emap_Object*(TQEmapObject*)> addObject;
    // The object leaves the map's objects (and the selection) and is deleted.
    std::function<void(Widget_emap_Object*)> takeObject;
    std::function<void(Widget_emap_Object*)> select;
    // A new object stands with its anchor on a canvas point, on top; its
    // position is stored in the overview's space.
    std::function<void(Widget_emap_Object*, QPoint)> placeNewObject;

    // The channels of the open map's hotspots, by channel id.
    std::function<TQGroupChannel*(int channelId)> shownChannel;
    std::function<void(int channelId, TQGroupChannel*)> addShownChannel;
    std::function<void(int channelId)> removeShownChannel;

    // The page shows or hides its buttons for an object of the type
    // (TQEmapObject::Type, -1 for none).
    std::function<void(bool show, int type)> showEditEmapObjectButton;
};
