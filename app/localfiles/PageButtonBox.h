// The page navigator under the thumbnail grid: one block of ten numbered
// page buttons, first and last block, previous and next block, a spin box
// to jump to a page and the page count. Pages are 0-based in the signals and
// slots and shown 1-based.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

class PageButtonBox : public QWidget
{
    Q_OBJECT
public:
    explicit PageButtonBox(QWidget* parent = nullptr);

    int pageCount() const { return m_pageCount; }
    // 1-based; 0 when there is none.
    int currentPage() const { return m_currentPage; }
    // The number on the first of the ten page buttons.
    int firstShown() const;
    QPushButton* firstButton() const { return m_first; }
    QPushButton* lastButton() const { return m_last; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QList<QPushButton*> pageButtons() const { return m_pages; }
    QLabel* pageLabel() const { return m_label; }
    QSpinBox* spinBox() const { return m_spin; }

public slots:
    void setPageCount(int count);
    void setCurrentPage(int index);

signals:
    void pageIndexChanged(int index);

private slots:
    void turnToPreviousOrNext();
    void turnToFirst();
    void turnToLast();
    void sendSelectPageIndex(bool checked);
    void doSpinBoxValueChanged(int value);

private:
    void showBlock(int first);
    void uncheckCurrent();
    void refresh();
    void setLabelText();
    void fitSpinBox();

    QPushButton* m_first;
    QPushButton* m_last;
    QPushButton* m_previous;
    QPushButton* m_next;
    QList<QPushButton*> m_pages;
    QLabel* m_label;
    QSpinBox* m_spin;
    int m_pageCount = 0;
    int m_currentPage = 0;
};
