// The title bar of a device item: the device's state icon, its name with
// the channel count, and the modify, delete and configuration buttons shown
// while the mouse is over it. A click selects the device (alone, or beside
// the others with Control); the style sheet paints a selected bar through
// its "selected" property.
#pragma once

#include <QFrame>

class QEnterEvent;
class QListWidgetItem;
class TQDevice;
class Ui_Widget_Device_Item_TitleBar;
class Widget_Device_Item;
class Widget_Device_Items;

class Widget_Device_Item_TitleBar : public QFrame
{
    Q_OBJECT
public:
    // owner: the item list; item: the item the bar heads.
    Widget_Device_Item_TitleBar(QObject* owner, QWidget* item);
    ~Widget_Device_Item_TitleBar() override;

    Ui_Widget_Device_Item_TitleBar* form() const { return m_ui; }

    void setDefaultToolTip();
    void setDevStateIcon(TQDevice* device);
    void changeToolTipsForDevModify();
    // This device alone, or (Control) beside those selected; callers pass -1.
    void setSelectedColor(int channel);
    void ctrlSelectedColor(int channel);
    // The "selected" property, with the style sheet applied again.
    void setSelected(bool selected);
    bool isSelected() const;

public slots:
    void itemClickedResponse(QListWidgetItem* row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showButtons(bool on);

    Widget_Device_Items* m_owner;
    Widget_Device_Item* m_item;
    Ui_Widget_Device_Item_TitleBar* m_ui;
};
