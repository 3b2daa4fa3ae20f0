/*
 * Answers the background and foreground roles for the hover row; with hoverRow at -1 no valid
 * index matches, so nothing is highlighted.
 */
#include "TqTableModel.h"

#include <QBrush>

TqTableModel::TqTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QVariant TqTableModel::hoverData(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() != hoverRow)
        return QVariant();
    if (role == Qt::BackgroundRole)
        return QBrush(hoverColor());
    if (role == Qt::ForegroundRole)
        return QBrush(hoverTextColor());
    return QVariant();
}
