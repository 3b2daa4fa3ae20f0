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

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QWidget* m_indicator;
};
