// The tab bar of every window: movable, closable tabs that never shrink, and
// the insertion mark shown while a tab is dragged over it.
#pragma once

#include <QTabBar>

class TabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    // -2 hides the mark; -1 puts it before the first tab; i after tab i.
    void setindicator(int position);
    QWidget* indicator() const { return m_indicator; }

    // The page a tab carries, null for a tab without one.
    QWidget* pageAt(int index) const;
    // The tab that carries page, -1 when none does.
    int indexOfPage(const QWidget* page) const;
    void setPage(int index, QWidget* page);
    int totalTabWidth() const;
    // Any width: tabs that do not fit go into the overflow menu. A bar
    // without scroll buttons would otherwise ask for all its tabs' width
    // and hold the whole window that wide, past the screen.
    QSize minimumSizeHint() const override;

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QWidget* m_indicator;
};
