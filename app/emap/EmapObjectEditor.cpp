/*
 * Adds, changes and deletes the open map's objects through dialogs, reaching the canvas only by
 * the functions in m_canvas. The three dialog actions ask for the e-map right first and settle a
 * change on the map only once the table has taken it. A dialog runs its own event loop, so the map
 * or object picked before exec() is checked again after it. The last two methods follow channels
 * that were deleted or left the maps, and ask for no right.
 */
#include "EmapObjectEditor.h"

#include "EmapRights.h"
#include "EmapViewMath.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQEmapTable.h"
#include "Widget_emap_Object.h"
#include "Widget_emap_addHotRegion.h"
#include "Widget_emap_modify_object.h"
#include "widget_emap_thumbnails_preview.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <Widget_ConfirmBox.h>

#include <QPointer>
#include <QTableWidget>

#include <cmath>

void EmapObjectEditor::addHotRegions()
{
    TQEmap* map = m_canvas.openMap();
    if (!EmapRights::mayEdit() || !map)
        return;
    // The maps in this list belong to this method and are freed at its end, whether the dialog was
    // accepted or not.
    QList<TQEmap*> targets = TQEmapTable().getLinkedEmaps(int(map->ID));
    if (targets.isEmpty()) {
        Msg() << LoadStringFromID(460);
        return;
    }
    auto* content = new Widget_emap_addHotRegion(m_canvas.mapEntry(), targets, m_canvas.widget);
    Dialog_Base frame(content, LoadStringFromID(461));
    // Another map may have been opened while the dialog ran; the regions would then land on the
    // wrong one.
    if (frame.exec() == ResultAccepted && m_canvas.openMap() == map) {
        const QRectF output = m_canvas.pictureArea();
        // The new regions all start at the picture's centre, cut to whole pixels: x 10 and width
        // 301 give 160.5, so 160.
        const QPoint c(int(std::trunc(output.x() + output.width() / 2)),
                       int(std::trunc(output.y() + output.height() / 2)));
        const QPointF pos = EmapViewMath::canvasToOverview(c, output, m_canvas.shownPart());
        QTableWidget* table = content->getTableWidget();
        TQAutoTransaction transaction;
        // Row i of the table stands for targets[i]; the second bound keeps the index inside the
        // list.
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
            // A refused insert costs only its own region: the record is freed and the loop goes
            // on.
            if (!TQEmapObjectTable().addEmapObject(rec)) {
                delete rec;
                Msg() << LoadStringFromID(462);
                continue;
            }
            m_canvas.placeObject(m_canvas.addObjectOf(rec), c);
            m_canvas.showObjectButtons(true, 1);
        }
    }
    qDeleteAll(targets);
}

void EmapObjectEditor::modifySelected()
{
    if (!EmapRights::mayEdit())
        return;
    // Edit mode is switched on before the selection is read, so it is on even if nothing turns out
    // to be selected.
    m_canvas.setEditing(true);
    QPointer<Widget_emap_Object> object = m_canvas.selectedOne();
    if (!object) {
        Msg() << LoadStringFromID(454);
        return;
    }
    TQEmapObject* rec = object->getEmapObject();
    if (!rec) {
        Msg() << LoadStringFromID(457);
        return;
    }
    auto* content = new Widget_emap_modify_object(rec, m_canvas.widget);
    // The dialog's signals change only the widget, as a preview; the record keeps the old values
    // until the table has accepted the new ones.
    QObject::connect(content, &Widget_emap_modify_object::textColorChange, m_canvas.widget,
                     [this](const QString& colour) { showColour(colour); });
    QObject::connect(content, &Widget_emap_modify_object::objectNameChange, m_canvas.widget,
                     [this](const QString& name) { showName(name); });
    Dialog_Base frame(content, LoadStringFromID(rec->Type == TQEmapObject::HotRegion ? 459 : 458));
    const int result = frame.exec();
    // The object may have left the map meanwhile (its channel deleted).
    if (!object)
        return;
    // Ends the preview by reading the old name and colour back from the record.
    auto takeBack = [&] {
        object->setpaintColor(Widget_emap_Object::colourOf(rec->ColorName));
        object->setEmapObjectName(rec->Name);
    };
    if (result == ResultCancel) {
        takeBack();
        return;
    }
    // The write goes through a copy, so that a failed one leaves the record, and with it takeBack,
    // on the old name and colour.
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

void EmapObjectEditor::showColour(const QString& colour)
{
    if (Widget_emap_Object* object = m_canvas.selectedOne())
        object->setpaintColor(Widget_emap_Object::colourOf(colour));
}

void EmapObjectEditor::showName(const QString& name)
{
    if (Widget_emap_Object* object = m_canvas.selectedOne())
        object->setEmapObjectName(name);
}

void EmapObjectEditor::forgetPlacement(int channelId, TQGroupChannel* channel)
{
    TQEMapsModel* model = Model_ServiceLocator::getEmapmodel();
    const TQEmap* map = m_canvas.openMap();
    // The placed mark is cleared only when removeChannelInEmapPair returns true; the shown channel
    // is forgotten in every case.
    if (channel && model && map && model->removeChannelInEmapPair(channelId, int(map->ID)))
        EmapChannels::markPlaced(channel, false);
    m_canvas.forgetShownChannel(channelId);
}

void EmapObjectEditor::deleteSelected()
{
    if (!EmapRights::mayEdit())
        return;
    QPointer<Widget_emap_Object> object = m_canvas.selectedOne();
    if (!object) {
        Msg() << LoadStringFromID(454);
        return;
    }
    const bool hotRegion = object->getEmapObject()->Type == TQEmapObject::HotRegion;
    Dialog_Base frame(new Widget_ConfirmBox(LoadStringFromID(hotRegion ? 456 : 455)), LoadStringFromID(1633));
    // The object can be gone by the time the question is answered, so it is tested again.
    if (frame.exec() != ResultYes || !object)
        return;
    const TQEmapObject* rec = object->getEmapObject();
    // A failed delete leaves the object, its placement and the buttons as they were.
    if (!TQEmapObjectTable().deleteEmapObject(rec))
        return;
    // The placement is released before dropObject, which deletes the object that rec was read
    // from.
    if (rec->Type == TQEmapObject::Hotspot) {
        const int id = int(rec->ChannelID);
        forgetPlacement(id, m_canvas.shownChannelOf(id));
    }
    m_canvas.dropObject(object);
    m_canvas.showObjectButtons(false, -1);
}

void EmapObjectEditor::channelsDeleted(const QList<int>& channelIds)
{
    // The e-map model has already deleted these channels' hotspots on every
    // map and forgotten their placements; the channel objects are gone, so
    // only the open map's widgets are left to take away.
    for (int id : channelIds) {
        m_canvas.forgetShownChannel(id);
        // The loop walks a list of its own, so dropping objects does not disturb it.
        const QList<Widget_emap_Object*> objects = m_canvas.mapObjects();
        for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
            const TQEmapObject* rec = (*it)->getEmapObject();
            if (rec->Type != TQEmapObject::Hotspot || int(rec->ChannelID) != id)
                continue;
            TQEmapObjectTable().deleteEmapObject(rec);
            m_canvas.dropObject(*it);
        }
    }
}

void EmapObjectEditor::channelsLeftMaps(const QList<int>& channelIds)
{
    TQEMapsModel* model = Model_ServiceLocator::getEmapmodel();
    for (int id : channelIds) {
        // -1 takes the place of a map's ID, since the channels have left every map and not just
        // the open one.
        if (model)
            model->removeChannelInEmapPair(id, -1);
        m_canvas.forgetShownChannel(id);
        // Every channel named is on no map now, open or not.
        EmapChannels::markPlaced(EmapChannels::find(Model_ServiceLocator::getGroups(), id), false);
    }
}
