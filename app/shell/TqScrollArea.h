// The page area of a window: a scroll area that never scrolls by wheel or
// keyboard, so those reach nothing but the pages inside.
#pragma once

#include <QScrollArea>

class TqScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit TqScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
