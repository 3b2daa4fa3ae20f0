// A page stack that returns from full screen into its window on Escape.
#pragma once

#include <QStackedWidget>

class TqStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TqStackedWidget(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
