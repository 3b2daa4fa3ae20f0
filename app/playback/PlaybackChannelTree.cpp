#include "PlaybackChannelTree.h"

#include <MimeData.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

const QString PlaybackChannelTree::kDragFormat = QStringLiteral("application/x-tq-playback-channel");

namespace
{
using ChannelMime = MimeData<PlaybackChannelTree::DragPayload>;

QRect checkBoxRect(const QStyleOptionViewItem& option)
{
    return QRect(option.rect.left() + 2, option.rect.center().y() - 6, 13, 13);
}

// Draws the playback check of channel rows in front of their name.
class CheckDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant check = index.data(TQGroupsModel::PlaybackCheckRole);
        if (!check.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem rest = option;
        rest.rect.adjust(18, 0, 0, 0);
        QStyledItemDelegate::paint(painter, rest, index);
        QStyleOptionButton box;
        box.rect = checkBoxRect(option);
        box.state = QStyle::State_Enabled | (check.toInt() == 2 ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const QVariant check = index.data(TQGroupsModel::PlaybackCheckRole);
        if (!check.isValid() || event->type() != QEvent::MouseButtonRelease)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!checkBoxRect(option).contains(mouse->position().toPoint()))
            return false;
        model->setData(index, check.toInt() == 2 ? 0 : 2, TQGroupsModel::PlaybackCheckRole);
        return true;
    }
};
} // namespace

PlaybackChannelTree::PlaybackChannelTree(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(25, 25));
    setItemDelegate(new CheckDelegate(this));
}

TQGroupChannel* PlaybackChannelTree::channelAt(const QModelIndex& index) const
{
    auto* groups = qobject_cast<TQGroupsModel*>(model());
    if (!groups || !index.isValid() || groups->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return nullptr;
    return static_cast<TQGroupChannel*>(groups->objectPointFromIndex(index));
}

void PlaybackChannelTree::toggleCheck(const QModelIndex& index)
{
    const QVariant check = index.data(TQGroupsModel::PlaybackCheckRole);
    if (check.isValid() && model())
        model()->setData(index, check.toInt() == 2 ? 0 : 2, TQGroupsModel::PlaybackCheckRole);
}

QMimeData* PlaybackChannelTree::dragData(const QPoint& pos) const
{
    TQGroupChannel* channel = channelAt(indexAt(pos));
    if (!channel)
        return nullptr;
    auto* mime = new ChannelMime;
    mime->setData(kDragFormat, DragPayload(channel));
    return mime;
}

TQGroupChannel* PlaybackChannelTree::droppedChannel(const QMimeData* mime)
{
    const ChannelMime* ours = ChannelMime::from(mime);
    const DragPayload* channel = ours ? ours->data(kDragFormat) : nullptr;
    return channel ? channel->data() : nullptr;
}

void PlaybackChannelTree::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void PlaybackChannelTree::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        if (QMimeData* mime = dragData(m_pressPos)) {
            auto* drag = new QDrag(this);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            return;
        }
    }
    QTreeView::mouseMoveEvent(event);
}
