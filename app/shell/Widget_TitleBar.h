// The title bar the frameless windows draw themselves: window icon, the
// program name centred over the whole bar, an optional menu bar, and the
// lock, minimise, maximise and close buttons. Dragging it moves the window;
// a double-click asks for the window's size change.
#pragma once

#include <QFrame>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QMenuBar;
class QToolButton;

class Widget_TitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_TitleBar(QWidget* parent = nullptr);

    QToolButton* minButton() const { return m_min; }
    QToolButton* maxButton() const { return m_max; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* lockButton() const { return m_lock; }
    QLabel* titleLabel() const { return m_title; }
    // Puts the menu bar right after the icon.
    void insertMenuBar(QMenuBar* menuBar);

signals:
    // The mouse moved by delta (global) while the bar is held.
    void moveWindowRequest(QPoint delta);
    void maxWindowRequest();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QToolButton* m_min;
    QToolButton* m_max;
    QToolButton* m_close;
    QToolButton* m_lock;
    QHBoxLayout* m_layout;
    bool m_pressed = false;
    QPoint m_lastPos;
    QPoint m_curPos;
};
