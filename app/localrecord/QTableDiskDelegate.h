// Paints and toggles the tick column of the local recording table: a tick
// box with the row number beside it; a press anywhere in the cell toggles
// the row's tick.
#pragma once

#include <QItemDelegate>

class QTableDiskDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    static QTableDiskDelegate* getInstance();

    explicit QTableDiskDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
