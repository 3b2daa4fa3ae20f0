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

    // Row under the pointer in the view showing the model, -1 for none.
    // Written by TqTableView.
    int hoverRow = -1;
};
