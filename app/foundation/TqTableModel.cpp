#include "TqTableModel.h"

TqTableModel::TqTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}
