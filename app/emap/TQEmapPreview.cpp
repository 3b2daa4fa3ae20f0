/*
 * Keeps the thumbnails and their layout in step with the model's maps and turns presses and
 * history steps into requests. select() settles which thumbnail deleteMap() works on, while
 * openEmapByID() looks a thumbnail up by map ID and emits editEmapRequest, leaving the opening to
 * the receiver. Thumbnails point to the listed maps themselves, so a map is stored before it gets
 * a thumbnail and is deleted after it. The selection and the maps of a pressed channel share one
 * highlight style, so the later of the two calls decides what is marked.
 */
#include "TQEmapPreview.h"

#include "EmapPictureFiles.h"
#include "EmapRights.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQEmapForwordAndBackup.h"
#include "TQEmapObjectTable.h"
#include "TQEmapShowWidget.h"
#include "TQEmapTable.h"
#include "TQFlowlayout.h"
#include "TQPicLable.h"
#include "Widget_AddEmap.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QMouseEvent>
#include <QPushButton>

TQEmapPreview::TQEmapPreview(TQEMapsModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_history(new TQEmapForwordAndBackup(model, this))
    , m_layout(new TQFlowlayout(this, -1, -1, -1))
{
    const QList<TQEmap*> maps = m_model->toList();
    if (maps.isEmpty())
        makeAddButton(Model_ServiceLocator::getSettings()->bool_support_company_MUDREK);
    for (TQEmap* map : maps) {
        TQEmapShowWidget* thumbnail = makeThumbnail(map);
        thumbnail->setToolTip(LoadStringFromID(472) + map->Path);
        m_thumbnails.append(thumbnail);
    }
    eMapPicListShow();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// History and thumbnails go before the QWidget base deletes the remaining children; a deleted
// child leaves its parent's list, so nothing is deleted twice.
TQEmapPreview::~TQEmapPreview()
{
    m_history->setParent(nullptr);
    delete m_history;
    for (int i = int(m_thumbnails.size()) - 1; i >= 0; --i)
        delete m_thumbnails.at(i);
    m_thumbnails.clear();
}

void TQEmapPreview::makeAddButton(bool editionColour)
{
    // An earlier button may still exist, hidden since a map was added; deleting null does nothing.
    delete m_addButton;
    m_addButton = new QPushButton(LoadStringFromID(468), this);
    m_addButton->setObjectName(QStringLiteral("pushbutton"));
    if (editionColour)
        m_addButton->setStyleSheet(QStringLiteral("color:rgb(1,193,172)"));
    m_addButton->move(9, 9);
    m_addButton->setEnabled(m_addEnabled);
    // A child made after its parent became visible stays hidden until shown.
    m_addButton->show();
    connect(m_addButton, &QPushButton::clicked, this, &TQEmapPreview::addEmapResponse);
}

void TQEmapPreview::setAddEnabled(bool enabled)
{
    m_addEnabled = enabled;
    if (m_addButton)
        m_addButton->setEnabled(enabled);
}

// The thumbnail becomes a child of the list, but the caller still has to put it into m_thumbnails
// and m_layout.
TQEmapShowWidget* TQEmapPreview::makeThumbnail(TQEmap* map)
{
    auto* thumbnail = new TQEmapShowWidget(map, this);
    thumbnail->setStyleSheet(TQEmapShowWidget::normalStyle());
    connect(thumbnail->picLable(), &TQPicLable::editPiclableRequest, this, &TQEmapPreview::editEmapRequest);
    return thumbnail;
}

void TQEmapPreview::eMapPicListShow()
{
    for (TQEmapShowWidget* thumbnail : std::as_const(m_thumbnails)) {
        // Taking each thumbnail out first keeps a repeated call from entering it twice, and adding
        // it again restores the order of m_thumbnails.
        m_layout->removeWidget(thumbnail);
        m_layout->addWidget(thumbnail);
        thumbnail->setImageSize(TQEmapShowWidget::ImageSize);
    }
}

void TQEmapPreview::addEmapResponse()
{
    if (!EmapRights::mayEdit())
        return;
    // Null when the slot was not entered through a signal; the parent check below limits the
    // hiding to a child of this list.
    QObject* from = sender();
    auto* content = new Widget_AddEmap(m_model, this);
    Dialog_Base frame(content, LoadStringFromID(468));
    if (frame.exec() != ResultAccepted) {
        eMapPicListShow();
        return;
    }
    if (!frame.m_pResult)
        return;
    QList<TQEmap*> maps = content->takeNewMaps();
    while (!maps.isEmpty()) {
        TQEmap* map = maps.takeFirst();
        // Copied beforehand, so the failure branch needs nothing from map after addEmap(). Maps
        // added in earlier rounds stay.
        const QString picture = map->Path;
        if (!m_model->addEmap(map)) {
            // Not stored, nor are the rest: their copies belong to no map.
            EmapPictureFiles::removeUnusedPicture(picture, m_model, nullptr);
            for (TQEmap* rest : std::as_const(maps))
                EmapPictureFiles::removeUnusedPicture(rest->Path, m_model, nullptr);
            qDeleteAll(maps);
            break;
        }
        TQEmapShowWidget* thumbnail = makeThumbnail(map);
        thumbnail->setImageSize(TQEmapShowWidget::ImageSize);
        thumbnail->show();
        m_thumbnails.append(thumbnail);
        if (from && from->parent() == this)
            static_cast<QWidget*>(from)->hide();
        m_layout->addWidget(thumbnail);
        m_current = thumbnail;
        update();
        emit editEmapRequest(thumbnail->picLable(), false);
        // Recorded after the request, which leaves the map list as the history's current entry.
        m_history->pushData(TQEmapForwordAndBackup::MapList);
    }
}

// The database goes first, so a failed delete leaves model, thumbnail and picture as they were.
// The map object goes last, because its ID and Path are read on the way and the thumbnail points
// to it. A picture that cannot be removed brings a message but does not stop the deletion.
void TQEmapPreview::deleteMap()
{
    if (!m_current)
        return;
    TQEmap* map = m_current->getEmap();
    if (!TQEmapTable().deleteEmap(map)) {
        Msg() << LoadStringFromID(470);
        return;
    }
    m_model->removeEMap(map);
    const QList<int> onNoMap = m_model->removeChannelInEmapPairByEmap(int(map->ID));
    if (!onNoMap.isEmpty())
        emit deleteEmapUpdateTree(onNoMap);
    if (!EmapPictureFiles::removeUnusedPicture(map->Path, m_model, map))
        Msg() << LoadStringFromID(467);

    m_thumbnails.removeOne(m_current);
    m_layout->removeWidget(m_current);
    delete m_current;
    // currentThumbnail() hands this pointer out, and a second deleteMap() relies on null to return
    // early.
    m_current = nullptr;
    delete map;

    if (m_thumbnails.isEmpty())
        makeAddButton(false);
    Msg() << LoadStringFromID(469);
}

void TQEmapPreview::modifyEmapResponse(TQEmap* map)
{
    if (!map)
        return;
    m_model->modifyEmap(map);
    for (TQEmapShowWidget* thumbnail : std::as_const(m_thumbnails)) {
        // Compared by ID, not by pointer, since map is a copy of the one the thumbnail holds.
        if (thumbnail->getEmap()->ID != map->ID)
            continue;
        thumbnail->setImageSize(TQEmapShowWidget::ImageSize);
        thumbnail->showName();
    }
}

// An ID without a thumbnail does nothing. isOpen is set before the signal, so receivers already
// see the map as open.
void TQEmapPreview::openEmapByID(int id, bool fromHistory)
{
    for (TQEmapShowWidget* thumbnail : std::as_const(m_thumbnails)) {
        if (int(thumbnail->getEmap()->ID) != id)
            continue;
        thumbnail->getEmap()->isOpen = true;
        emit editEmapRequest(thumbnail->picLable(), fromHistory);
        return;
    }
}

void TQEmapPreview::jumpTOTargetMapRes(int linkEmapID)
{
    openEmapByID(linkEmapID, false);
}

// MapList and Nowhere are negative and match no thumbnail with a positive map ID, so no request
// goes out for them.
void TQEmapPreview::backUpPreviousMap()
{
    openEmapByID(m_history->backup(), true);
}

// Changes styles only, and m_current stays. A channel on no map, or a failed query, gives an empty
// list and sets every thumbnail back to normal.
void TQEmapPreview::pressEmapStyleSheet(int channelId)
{
    const QList<int> maps = TQEmapObjectTable().getEmapIdFromChannelID(channelId);
    for (TQEmapShowWidget* thumbnail : std::as_const(m_thumbnails)) {
        const bool shows = maps.contains(int(thumbnail->getEmap()->ID));
        thumbnail->setStyleSheet(shows ? TQEmapShowWidget::selectedStyle() : TQEmapShowWidget::normalStyle());
    }
}

void TQEmapPreview::select(TQEmapShowWidget* thumbnail)
{
    m_current = thumbnail;
    for (TQEmapShowWidget* t : std::as_const(m_thumbnails))
        t->setStyleSheet(t == thumbnail ? TQEmapShowWidget::selectedStyle() : TQEmapShowWidget::normalStyle());
}

void TQEmapPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos))
        return;
    // A press on a thumbnail's picture or name reaches the list too: neither
    // takes presses.
    QWidget* child = childAt(pos);
    // childAt() gives the innermost widget, so this climbs to the direct child of the list, or to
    // null over bare background.
    while (child && child->parentWidget() != this)
        child = child->parentWidget();
    auto* thumbnail = static_cast<TQEmapShowWidget*>(nullptr);
    // Searched for rather than cast, because the add button is a direct child too.
    for (TQEmapShowWidget* t : std::as_const(m_thumbnails))
        if (t == child)
            thumbnail = t;
    // A press beside the thumbnails passes null and so clears the selection.
    select(thumbnail);
}
