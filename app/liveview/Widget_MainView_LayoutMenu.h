// The pop-up chooser of the live layouts: 18 buttons in 3 rows of 6, each
// emitting its layout index. Clicking a button leaves the pop-up open; a
// click outside closes it. The button of the page's current layout is
// shown checked.
#pragma once

#include <QFrame>
#include <QList>

class QToolButton;

namespace Ui {
class Widget_MainView_LayoutMenu;
}

class Widget_MainView_LayoutMenu : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_MainView_LayoutMenu(QWidget* parent = nullptr);
    ~Widget_MainView_LayoutMenu() override;

    // Marks the button of layout index as the current one.
    void setCurrentIndex(int index);
    // The buttons in layout index order.
    QList<QToolButton*> buttons() const;

signals:
    void currentIndexChanged(int index);

private slots:
    void layout1Response();
    void layout4Response();
    void layout6Response();
    void layout8Response();
    void layout9Response();
    void layout10Response();
    void layout101Response();
    void layout13Response();
    void layout131Response();
    void layout14Response();
    void layout16Response();
    void layout17Response();
    void layout19Response();
    void layout22Response();
    void layout25Response();
    void layout32Response();
    void layout64Response();
    void layout128Response();

private:
    void Init();
    void InitText();

    Ui::Widget_MainView_LayoutMenu* ui;
};
