// The tab row: the tab bar, the overflow button with its menu of the pages
// that have no room, and a place at the right end. Tab titles are never cut:
// when the row narrows, tabs go from the right end to the top of the menu;
// when it widens they come back from the top while they fit.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSize>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;
class TabBar;

class Widget_TabBar : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_TabBar(QWidget* parent = nullptr);

    TabBar* tabBar() const { return m_tabBar; }
    QMenu* menu() const { return m_menu; }
    QToolButton* overflowButton() const { return m_button; }
    // The widget at the right end of the row (the clock and CPU meter).
    void setCornerWidget(QWidget* widget);
    QWidget* cornerWidget() const { return m_corner; }

    // An overflow entry for a page, its triggered() already wired to the
    // tab widget.
    QAction* makeEntry(QObject* parent, QWidget* page, const QIcon& icon, const QString& title, int width);
    // Notes where the tabs stand before some of them go into the menu, so
    // that a page the widening row gives back returns to its place among
    // the tabs (called by whatever moves tabs into the menu).
    void rememberOrder();

signals:
    // An overflow entry was chosen (or activated by the row itself).
    void entryTriggered(QAction* action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void narrow();
    void widen();
    // Where a page coming back from the menu goes: after the nearest page
    // before it in the remembered order that has a tab.
    int returnIndex(const QWidget* page) const;

    QMenu* m_menu;
    TabBar* m_tabBar;
    QToolButton* m_button;
    QWidget* m_corner = nullptr;
    QSize m_lastSize{-1, -1};
    // The window's pages in the order their tabs stood, those in the menu
    // included.
    QList<QPointer<QWidget>> m_order;
    QHBoxLayout* m_layout;
};
