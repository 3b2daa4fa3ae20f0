// A one-row bar of tool buttons along a video window: left buttons from the
// left edge, right buttons from the right edge, and those that find no room
// in a pop-up that the "more" button opens. The callers make the buttons and
// connect them; the bar only places them.
#pragma once

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QToolButton;
class Widget_Video_Controlbar_Menu;

class Widget_Video_Controlbar : public QFrame
{
    Q_OBJECT
public:
    Widget_Video_Controlbar(QWidget* parent, QList<QToolButton*>& left, QList<QToolButton*>& right);

    // Hides the pop-up (and with it the bar, when the pop-up was open).
    void setMenuHide();
    QSize sizeHint() const override;

    QToolButton* moreButton() const { return m_more; }
    Widget_Video_Controlbar_Menu* menu() const { return m_menu; }

    // Set for channels of devices that lack the sixth right button's
    // function: that button is neither in the bar nor in the pop-up.
    bool hideSixthRightButton = false;

public slots:
    void showMenu();

signals:
    // The bar hid itself because its pop-up closed.
    void controlBarWasHiden();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int SideMargin = 5;
    static constexpr int Spacing = 4;
    static constexpr int LeftWidth = 30;
    static constexpr int RightWidth = 23;

    QHBoxLayout* m_row;
    QList<QToolButton*> m_left;
    QList<QToolButton*> m_right;
    QToolButton* m_more;
    Widget_Video_Controlbar_Menu* m_menu;
};
