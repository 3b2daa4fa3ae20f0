// A delegate that puts a capture button in the middle of every cell whose
// model gives a text for Qt::UserRole. It only paints; the view's owner
// handles clicks on the button.
#pragma once

#include <QStyledItemDelegate>

class TqButtonItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TqButtonItemDelegate(QObject* parent = nullptr);
    ~TqButtonItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The 24 x 24 button square centred on the cell; a cell lower than the
    // button lets it overflow at the top and bottom alike.
    static QRect buttonRect(const QRect& cell);
};
