// Base of the application's table models: remembers the row under the mouse
// pointer so that derived models can paint it.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

class TqTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TqTableModel(QObject* parent = nullptr);

    // Background that derived models give the hover row in data().
    static QColor hoverColor() { return QColor(251, 251, 194); }
    // The hover row's text: the theme's light text does not read on the
    // pale hover background.
    static QColor hoverTextColor() { return QColor(30, 30, 30); }
    // What data() gives the hover row for Qt::BackgroundRole and
    // Qt::ForegroundRole; an invalid value for other rows and roles.
    QVariant hoverData(const QModelIndex& index, int role) const;

    // Row under the pointer in the view showing the model, -1 for none.
    // Written by TqTableView.
    int hoverRow = -1;
};
