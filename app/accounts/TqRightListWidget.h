// The rights list of the user dialog: a press makes the pressed row current
// before anything else, so the previous right is stored before a check box
// changes; a release that toggles a row's check box reports it. A check box
// changed by the keyboard reports nothing. While items are switched off the
// list ignores releases, so no check box changes by the mouse.
#pragma once

#include <QListWidget>

class TqRightListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit TqRightListWidget(QWidget* parent = nullptr);

    void setItemEnabled(bool enabled) { item_enabled = enabled; }
    bool itemEnabled() const { return item_enabled; }

signals:
    void itemStateChanged(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool item_enabled = true;
};
