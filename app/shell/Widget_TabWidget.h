// The tab widget of every window: the tab row above a stack of pages. A page
// of the window has a tab or an entry in the overflow menu, never both; the
// stack holds it either way. Tabs never shrink: what does not fit goes into
// the overflow menu, from which pages come back on request or when room
// appears.
#pragma once

#include <QWidget>

class QAction;
class QStackedWidget;
class QVBoxLayout;
class TabBar;
class Widget_TabBar;

class Widget_TabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_TabWidget(QWidget* parent = nullptr);

    void addTab(QWidget* page, const QIcon& icon, const QString& title);
    void insertTab(int index, QWidget* page, const QIcon& icon, const QString& title);
    // Puts a page straight into the overflow menu.
    void addActionToMenu(QWidget* page, const QIcon& icon, const QString& title);
    // After a change of the width limit: moves tabs into the menu until the
    // rest is narrower than the limit.
    void TitlebarTooLong();

    // The page's tab index; for a page in the menu, the tab count plus its
    // place in the menu; -1 when the window does not hold it.
    int indexOf(QWidget* page) const;
    void getAllPages(QList<QWidget*>& pages) const;

    void setTabWidthLimit(int limit) { m_widthLimit = limit; }
    int tabWidthLimit() const { return m_widthLimit; }

    Widget_TabBar* tabRow() const { return m_tabRow; }
    TabBar* tabBar() const { return m_tabBar; }
    QStackedWidget* pageStack() const { return m_stack; }

public slots:
    // The chosen overflow entry's page gets its tab back.
    void showHideTab();
    void showHideTab(QAction* action);
    // A user's close: busy pages ask first; the page leaves and
    // widgetRemoved() is emitted.
    void removeTab(int index);
    // release false: a silent removal for a drag (no question, no signal).
    void removeTab(int index, bool release);
    void setWidget(int index);

signals:
    // The user closed the page's tab; the window deletes the page.
    void widgetRemoved(QWidget* page);

private:
    void moveToMenu(int index);
    QList<bool> keptTabs(const QWidget* alsoKeep) const;
    void moveTabsToFit(const QWidget* alsoKeep, int limit);

    Widget_TabBar* m_tabRow;
    QStackedWidget* m_stack;
    int m_widthLimit = 0;
    QVBoxLayout* m_layout;
    TabBar* m_tabBar;
};
