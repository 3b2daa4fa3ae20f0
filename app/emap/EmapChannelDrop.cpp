#include "EmapChannelDrop.h"

#include "EmapRights.h"
#include "EmapViewMath.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQEmapTreeView.h"

#include <CXmlLanguage.h>
#include <MimeData.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQGroupChannel.h>

bool EmapChannelDrop::fromEmapTree(const QObject* source)
{
    return qobject_cast<const TQEmapTreeView*>(source) != nullptr;
}

TQGroupChannel* EmapChannelDrop::droppedChannel(const QMimeData* mime)
{
    // Only a drag of this process carries a value; the channel is looked up
    // by its row ID, so one deleted while the drag ran is simply not found.
    const auto* own = MimeData<qint64>::from(mime);
    const qint64* id = own ? own->data(QLatin1String(TQEmapTreeView::DragFormat)) : nullptr;
    return id ? EmapChannels::find(Model_ServiceLocator::getGroups(), int(*id)) : nullptr;
}

bool EmapChannelDrop::enter(QObject* source)
{
    if (fromEmapTree(source) && m_canvas.editing() && EmapRights::mayEdit())
        return true;
    Msg() << LoadStringFromID(465);
    return false;
}

bool EmapChannelDrop::accepts(QObject* source, QPointF at) const
{
    return fromEmapTree(source) && m_canvas.editing() && m_canvas.pictureArea().contains(at);
}

bool EmapChannelDrop::drop(const QMimeData* mime, QPointF at, QObject* source)
{
    TQEmap* map = m_canvas.openMap();
    const QRectF output = m_canvas.pictureArea();
    if (!fromEmapTree(source) || !output.contains(at) || !m_canvas.editing() || !map || !EmapRights::mayEdit())
        return false;
    TQGroupChannel* channel = droppedChannel(mime);
    if (!channel || m_canvas.showsChannel(int(channel->ID)))
        return false;

    const QPoint p = at.toPoint();
    auto* rec = new TQEmapObject;
    rec->Type = TQEmapObject::Hotspot;
    rec->ChannelID = channel->ID;
    rec->EmapID = map->ID;
    // Stored in overview space from the start: a drop on the view's very
    // corner would otherwise leave canvas pixels in the row.
    const QPointF pos = EmapViewMath::canvasToOverview(p, output, m_canvas.shownPart());
    rec->CoordinateX = pos.x();
    rec->CoordinateY = pos.y();
    rec->Name = channel->Name;
    rec->LinkMapID = 0;
    if (!TQEmapObjectTable().addEmapObject(rec)) {
        delete rec;
        Msg() << LoadStringFromID(466);
        m_canvas.showObjectButtons(true, 0);
        return true;
    }
    // Marked only once the row is stored, so a failed insert leaves no
    // placement behind.
    EmapChannels::markPlaced(channel, true);
    if (TQEMapsModel* model = Model_ServiceLocator::getEmapmodel())
        model->addChannelInEmapPair(int(channel->ID), int(map->ID));
    Widget_emap_Object* object = m_canvas.addObjectOf(rec);
    m_canvas.makeSelected(object);
    m_canvas.placeObject(object, p);
    m_canvas.noteShownChannel(int(channel->ID), channel);
    m_canvas.showObjectButtons(true, 0);
    return true;
}
