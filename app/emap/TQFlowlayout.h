// A layout that places its items left to right in rows, starting a new row
// when the next item would pass the right edge, like words in a paragraph.
// Items keep their size hints; space left at a row's end stays empty.
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

class TQFlowlayout : public QLayout
{
public:
    // margin -1 leaves the margins to the style; a spacing of -1 is asked
    // of the environment (the parent's style, the parent layout, the item's
    // style).
    TQFlowlayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    TQFlowlayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~TQFlowlayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    // Places the items into rect, moving them only when move is set; the
    // height used.
    int doLayout(const QRect& rect, bool move) const;
    int smartSpacing(QStyle::PixelMetric metric) const;
    int gap(int stored, QStyle::PixelMetric metric, const QLayoutItem* item, Qt::Orientation orientation) const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};
