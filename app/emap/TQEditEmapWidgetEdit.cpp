// The canvas's operations that change what stands on a map or answer the
// outside: drops from the e-map tree, hot regions, modifying and deleting
// objects, channels and maps deleted elsewhere, the double click on an
// object, and the alarm marks.
#include "TQEditEmapWidget.h"

#include "EmapRights.h"
#include "EmapViewMath.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQEmapTable.h"
#include "TQEmapTreeView.h"
#include "TQPicLable.h"
#include "Widget_emap_Object.h"
#include "Widget_emap_addHotRegion.h"
#include "Widget_emap_modify_object.h"
#include "widget_emap_thumbnails_preview.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <MimeData.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQPreviewVideoForEmap.h>
#include <Widget_ConfirmBox.h>

#include <QDragEnterEvent>
#include <QPointer>
#include <QTableWidget>

#include <cmath>

using namespace EmapViewMath;

namespace {

using ChannelMime = MimeData<qint64>;

// May give null, so callers test the result before using it.
TQEMapsModel* maps() { return Model_ServiceLocator::getEmapmodel(); }

// Sets the channel's placement flag, then passes the channel to the groups model. A null channel
// is ignored, so callers may hand over a lookup's result untested.
void markPlaced(TQGroupChannel* channel, bool placed)
{
    if (!channel)
        return;
    // The flag is written first, so the model already finds the new value when it is told.
    channel->m_onEmap = placed;
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->updateChannelhotSpot(channel);
}

} // namespace

// ---- drops

bool TQEditEmapWidget::fromEmapTree(const QObject* source)
{
    // The cast also fails on null, which is what Qt reports as the source of a drag from another
    // application, so such drags are refused here.
    return qobject_cast<const TQEmapTreeView*>(source) != nullptr;
}

TQGroupChannel* TQEditEmapWidget::droppedChannel(const QMimeData* mime) const
{
    // Only a drag of this process carries a value; the channel is looked up
    // by its row ID, so one deleted while the drag ran is simply not found.
    const ChannelMime* own = ChannelMime::from(mime);
    const qint64* id = own ? own->data(QLatin1String(TQEmapTreeView::DragFormat)) : nullptr;
    return id ? EmapChannels::find(Model_ServiceLocator::getGroups(), int(*id)) : nullptr;
}

// Refusal shows the message here, on entering; dragMoveEvent refuses silently, so it is not
// repeated with each mouse move.
bool TQEditEmapWidget::enterDrag(QObject* source)
{
    if (fromEmapTree(source) && m_editMode && EmapRights::mayEdit())
        return true;
    Msg() << LoadStringFromID(465);
    return false;
}

void TQEditEmapWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (enterDrag(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQEditEmapWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Tested on every move because the answer depends on the position: the canvas can be wider
    // than the picture, and a point beside it takes no drop. The edit right and the channel are
    // checked again in dropChannel.
    if (fromEmapTree(event->source()) && m_editMode && m_output.contains(event->position())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQEditEmapWidget::dropEvent(QDropEvent* event)
{
    if (dropChannel(event->mimeData(), event->position(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Stores the row first, then marks the channel, then builds the widget. When the insert fails the
// message has told the user and the result is still true, so dropEvent accepts the drag.
bool TQEditEmapWidget::dropChannel(const QMimeData* mime, QPointF at, QObject* source)
{
    TQEmap* map = record();
    // QRectF holds no point when its width or height is zero, so past this test m_output can be
    // divided by.
    if (!fromEmapTree(source) || !m_output.contains(at) || !m_editMode || !map || !EmapRights::mayEdit())
        return false;
    TQGroupChannel* channel = droppedChannel(mime);
    // A channel stands at most once on the open map, which lets m_channels keep a single entry for
    // each channel id.
    if (!channel || checkEmapObjectInMap(int(channel->ID)))
        return false;

    // Rounded to whole pixels, since widgets are moved by QPoint: 100.6 becomes 101. The stored
    // position uses the same rounded point, so row and widget agree.
    const QPoint p = at.toPoint();
    const QRectF v = m_overview->m_viewRect;
    // Freed here if the insert fails; once stored, it is handed to the object's widget, and later
    // code reaches it through getEmapObject.
    auto* rec = new TQEmapObject;
    rec->Type = TQEmapObject::Hotspot;
    rec->ChannelID = channel->ID;
    rec->EmapID = map->ID;
    // Stored in overview space from the start: a drop on the view's very
    // corner would otherwise leave canvas pixels in the row.
    const QPointF pos = canvasToOverview(p, m_output, v);
    rec->CoordinateX = pos.x();
    rec->CoordinateY = pos.y();
    rec->Name = channel->Name;
    // A hotspot refers to a channel and leaves the map link 0; a hot region does the reverse, with
    // ChannelID 0.
    rec->LinkMapID = 0;
    if (!TQEmapObjectTable().addEmapObject(rec)) {
        delete rec;
        Msg() << LoadStringFromID(466);
        emit showEditEmapObjectButton(true, 0);
        return true;
    }
    // Marked only once the row is stored, so a failed insert leaves no
    // placement behind.
    markPlaced(channel, true);
    // Records the channel and map as a pair, which forgetPlacement takes back when the hotspot is
    // deleted.
    if (TQEMapsModel* model = maps())
        model->addChannelInEmapPair(int(channel->ID), int(map->ID));
    Widget_emap_Object* object = addObjectWidget(rec);
    m_overview->m_objects.append(object);
    select(object);
    placeNewObject(object, p);
    // The double click looks the channel up here; without this entry a new hotspot would open no
    // video in preview mode.
    m_channels.insert(int(channel->ID), channel);
    emit showEditEmapObjectButton(true, 0);
    return true;
}

void TQEditEmapWidget::placeNewObject(Widget_emap_Object* object, QPoint at)
{
    // The widget's corner goes ObjectAnchor pixels left of and above the point, so the anchor
    // inside the widget lands on it.
    object->move(at - QPoint(ObjectAnchor, ObjectAnchor));
    object->raise();
    const QRectF v = m_overview->m_viewRect;
    // Guards the divisions below; with an empty picture area the widget is moved but no position
    // is saved. The saved value is an offset within the view: with the picture at x 100, 800 wide,
    // and a view 160 wide, canvas x 300 gives (300 - 100) * 160 / 800 = 40.
    if (m_output.width() > 0 && m_output.height() > 0)
        m_overview->saveEmapobjectPos((at.x() - m_output.x()) * v.width() / m_output.width(),
                                      (at.y() - m_output.y()) * v.height() / m_output.height(), object);
}

// ---- hot regions

void TQEditEmapWidget::addHotRegion()
{
    TQEmap* map = record();
    if (!EmapRights::mayEdit() || !map)
        return;
    // The list's maps belong to this function and are freed at its end; the early return below has
    // none to free.
    QList<TQEmap*> targets = TQEmapTable().getLinkedEmaps(int(map->ID));
    if (targets.isEmpty()) {
        Msg() << LoadStringFromID(460);
        return;
    }
    auto* content = new Widget_emap_addHotRegion(m_current, targets, this);
    Dialog_Base frame(content, LoadStringFromID(461));
    // The dialog runs its own event loop, so another map may be open by now. Comparing the records
    // keeps the regions on the map the dialog was opened for.
    if (frame.exec() == ResultAccepted && record() == map) {
        // The picture's centre, cut to whole pixels: x 10 and width 801 give 410.5, so 410. Every
        // region ticked in this dialog starts on this same point, the last one on top.
        const QPoint c(int(std::trunc(m_output.x() + m_output.width() / 2)),
                       int(std::trunc(m_output.y() + m_output.height() / 2)));
        const QPointF pos = canvasToOverview(c, m_output, m_overview->m_viewRect);
        QTableWidget* table = content->getTableWidget();
        TQAutoTransaction transaction;
        // Table row i stands for targets.at(i), so the loop stops at the shorter of the two. The
        // rows must keep the order of the list.
        for (int i = 0; i < table->rowCount() && i < targets.size(); ++i) {
            const QTableWidgetItem* check = table->item(i, 0);
            if (!check || check->checkState() != Qt::Checked)
                continue;
            auto* rec = new TQEmapObject;
            rec->EmapID = map->ID;
            rec->LinkMapID = targets.at(i)->ID;
            rec->Type = TQEmapObject::HotRegion;
            rec->Name = table->item(i, 1) ? table->item(i, 1)->text() : QString();
            rec->ColorName = table->item(i, 2) ? table->item(i, 2)->text() : QString();
            rec->CoordinateX = pos.x();
            rec->CoordinateY = pos.y();
            rec->ChannelID = 0;
            // A failed row is reported and skipped; the remaining ticked rows are still tried.
            if (!TQEmapObjectTable().addEmapObject(rec)) {
                delete rec;
                Msg() << LoadStringFromID(462);
                continue;
            }
            Widget_emap_Object* object = addObjectWidget(rec);
            m_overview->m_objects.append(object);
            placeNewObject(object, c);
            emit showEditEmapObjectButton(true, 1);
        }
    }
    qDeleteAll(targets);
}

// ---- modifying and deleting objects

void TQEditEmapWidget::modifyEmapObject()
{
    if (!EmapRights::mayEdit())
        return;
    // Set before the selection is checked, and left on after the dialog closes.
    m_editMode = true;
    // A guarded pointer, because the widget can be deleted while the dialog's event loop runs.
    QPointer<Widget_emap_Object> object = m_overview->m_selected;
    if (!object) {
        Msg() << LoadStringFromID(454);
        return;
    }
    TQEmapObject* rec = object->getEmapObject();
    if (!rec) {
        Msg() << LoadStringFromID(457);
        return;
    }
    auto* content = new Widget_emap_modify_object(rec, this);
    // Edits show on the canvas while the dialog is open. These slots change the selected widget
    // and leave the record alone, so the record still holds the values to go back to.
    connect(content, &Widget_emap_modify_object::textColorChange, this, &TQEditEmapWidget::updateEmapObjectColor);
    connect(content, &Widget_emap_modify_object::objectNameChange, this, &TQEditEmapWidget::updateEmapObjectName);
    Dialog_Base frame(content, LoadStringFromID(rec->Type == TQEmapObject::HotRegion ? 459 : 458));
    const int result = frame.exec();
    // The object may have left the map meanwhile (its channel deleted).
    if (!object)
        return;
    // Puts the record's colour and name back on the widget. It uses the object unchecked, so it
    // may run only after the null test above.
    auto takeBack = [&] {
        object->setpaintColor(Widget_emap_Object::colourOf(rec->ColorName));
        object->setEmapObjectName(rec->Name);
    };
    if (result == ResultCancel) {
        takeBack();
        return;
    }
    // The new values are written from a copy, so a failed write leaves the record as it was and
    // takeBack restores the right look.
    TQEmapObject copy(*rec);
    copy.Name = content->getObjectName();
    copy.ColorName = content->getColorName();
    if (!TQEmapObjectTable().modifyEmapObject(&copy)) {
        takeBack();
        return;
    }
    rec->Name = copy.Name;
    rec->ColorName = copy.ColorName;
    object->setpaintColor(Widget_emap_Object::colourOf(rec->ColorName));
    object->setEmapObjectName(rec->Name);
    object->updatehotSpotToolTips();
}

void TQEditEmapWidget::updateEmapObjectColor(const QString& colour)
{
    if (Widget_emap_Object* object = m_overview->m_selected)
        object->setpaintColor(Widget_emap_Object::colourOf(colour));
}

void TQEditEmapWidget::updateEmapObjectName(const QString& name)
{
    if (Widget_emap_Object* object = m_overview->m_selected)
        object->setEmapObjectName(name);
}

// Clears the channel's placement mark only when the model's removal returns true. The entry in
// m_channels goes in any case, as the open map no longer shows the channel.
void TQEditEmapWidget::forgetPlacement(int channelId, TQGroupChannel* channel)
{
    TQEMapsModel* model = maps();
    const TQEmap* map = record();
    if (channel && model && map && model->removeChannelInEmapPair(channelId, int(map->ID)))
        markPlaced(channel, false);
    m_channels.remove(channelId);
}

void TQEditEmapWidget::deleteEmapObject()
{
    if (!EmapRights::mayEdit())
        return;
    QPointer<Widget_emap_Object> object = m_overview->m_selected;
    if (!object) {
        Msg() << LoadStringFromID(454);
        return;
    }
    const bool hotRegion = object->getEmapObject()->Type == TQEmapObject::HotRegion;
    Dialog_Base frame(new Widget_ConfirmBox(LoadStringFromID(hotRegion ? 456 : 455)), LoadStringFromID(1633));
    // The widget may have been deleted while the question was open, so it is tested again and its
    // record is fetched afresh below.
    if (frame.exec() != ResultYes || !object)
        return;
    TQEmapObject* rec = object->getEmapObject();
    // The row goes first: if that fails, the widget, the selection and the placement all stay as
    // they were.
    if (!TQEmapObjectTable().deleteEmapObject(rec))
        return;
    m_overview->m_objects.removeOne(object);
    if (rec->Type == TQEmapObject::Hotspot) {
        const int id = int(rec->ChannelID);
        forgetPlacement(id, m_channels.value(id));
    }
    // Needs the widget's geometry, so it must come before the delete.
    update(object->geometry());
    delete object;
    m_overview->m_selected = nullptr;
    // The type is 0 for a hotspot and 1 for a hot region; -1 goes with hiding the buttons, as
    // nothing is selected.
    emit showEditEmapObjectButton(false, -1);
}

void TQEditEmapWidget::deleteEmapObject(QList<int> channelIds)
{
    // The e-map model has already deleted these channels' hotspots on every
    // map and forgotten their placements; the channel objects are gone, so
    // only the open map's widgets are left to take away.
    for (int id : std::as_const(channelIds)) {
        m_channels.remove(id);
        // Runs backwards so that removeAt does not disturb the indexes still to visit: removing 1
        // of 0 to 2 shifts only the old 2, which has been seen.
        for (int i = int(m_overview->m_objects.size()) - 1; i >= 0; --i) {
            Widget_emap_Object* object = m_overview->m_objects.at(i);
            const TQEmapObject* rec = object->getEmapObject();
            if (rec->Type != TQEmapObject::Hotspot || int(rec->ChannelID) != id)
                continue;
            // Cleared before the widget is deleted, so the selection never points at a dead
            // object.
            if (m_overview->m_selected == object)
                m_overview->m_selected = nullptr;
            TQEmapObjectTable().deleteEmapObject(rec);
            m_overview->m_objects.removeAt(i);
            update(object->geometry());
            delete object;
        }
    }
}

// Updates placements only and removes no widgets. Channels are looked up in the groups model
// rather than in m_channels, which holds just those of the open map.
void TQEditEmapWidget::deleteEmapUpdateTree(QList<int> channelIds)
{
    TQEMapsModel* model = maps();
    for (int id : std::as_const(channelIds)) {
        if (model)
            model->removeChannelInEmapPair(id, -1);
        m_channels.remove(id);
        // Every channel named is on no map now, open or not.
        markPlaced(EmapChannels::find(Model_ServiceLocator::getGroups(), id), false);
    }
}

// ---- double click and the live window

void TQEditEmapWidget::ProcessEmapObjectDBPress()
{
    // Works only as a slot of the object's signal: called directly, sender() is null and nothing
    // happens.
    auto* object = qobject_cast<Widget_emap_Object*>(sender());
    if (!object || !m_overview->m_objects.contains(object))
        return;
    const TQEmapObject* rec = object->getEmapObject();
    if (m_editMode) {
        // modifyEmapObject works on the selection, so the pressed object must be selected first.
        select(object);
        modifyEmapObject();
        return;
    }
    if (rec->Type == TQEmapObject::HotRegion) {
        hide();
        emit jumpTOTargetMap(int(rec->LinkMapID), false);
        return;
    }
    if (rec->Type != TQEmapObject::Hotspot)
        return;
    TQGroupChannel* channel = m_channels.value(int(rec->ChannelID));
    if (!channel)
        return;
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    // A missing rights object counts as no permission.
    if (!right || !right->isPermissionChannelLiveview(channel)) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    if (!channel->m_device || channel->m_device->devStatus() != 0) {
        Msg() << LoadStringFromID(463);
        return;
    }
    // One live window at a time: while one is open, a further double click changes nothing.
    if (!m_liveWindow)
        openLiveWindow(channel);
}

// The frame has no parent and deletes itself on close, so the canvas must drop its pointer when
// sendCloseReq arrives; delDialog does that.
void TQEditEmapWidget::openLiveWindow(TQGroupChannel* channel)
{
    auto* frame = new Dialog_Base(new TQPreviewVideoForEmap(channel, nullptr), LoadStringFromID(464), nullptr);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    connect(frame, &Dialog_Base::sendCloseReq, this, &TQEditEmapWidget::delDialog);
    m_liveWindow = frame;
    frame->showInFront(this);
}

void TQEditEmapWidget::delDialog() { m_liveWindow = nullptr; }

// Deletes the window directly instead of closing it, so it is gone when this returns. With no
// window open it does nothing.
void TQEditEmapWidget::closePreViewWin()
{
    if (m_liveWindow)
        delete m_liveWindow.data();
    m_liveWindow = nullptr;
}

// ---- alarms

void TQEditEmapWidget::processArrivedAlarm(Model_Alarm* alarm, TQGroupChannel* channel)
{
    if (!alarm || !channel || !m_current)
        return;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
        const TQEmapObject* rec = object->getEmapObject();
        if (rec->Type == TQEmapObject::Hotspot && rec->ChannelID == quint64(channel->ID))
            object->setHotSpotWithLight(alarm);
    }
}

// Resets every object of the open map, whatever its type, and asks for no edit right, unlike
// clearAllAlarm.
void TQEditEmapWidget::ProcessClearAllAlarmReq()
{
    if (!m_current)
        return;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects))
        object->setEmapObjectOnly();
}

void TQEditEmapWidget::clearAllAlarm()
{
    if (!EmapRights::mayEdit())
        return;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects))
        object->clearAlarmLight();
}
