// A delegate that draws its check boxes like the application's own check
// boxes: the style sheet's check-box rules reach them through a hidden box.
#pragma once

#include <QItemDelegate>

#include <memory>

class QCheckBox;

class TqCheckedItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit TqCheckedItemDelegate(QObject* parent = nullptr);
    ~TqCheckedItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // The cell's own state (selected, disabled) does not reach the box.
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                   Qt::CheckState state) const override;

private:
    std::unique_ptr<QCheckBox> m_checkBox;
};
