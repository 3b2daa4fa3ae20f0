// The pop-up of a video window's control bar: the buttons that found no room
// in the bar, in one row. Leaving it counts as leaving the video window that
// carries the bar.
#pragma once

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QToolButton;

class Widget_Video_Controlbar_Menu : public QFrame
{
    Q_OBJECT
public:
    Widget_Video_Controlbar_Menu(QWidget* parent, const QList<QToolButton*>& first,
                                 const QList<QToolButton*>& second);

    void setBtns(const QList<QToolButton*>& first, const QList<QToolButton*>& second);
    void Init();

protected:
    void leaveEvent(QEvent* event) override;

private:
    QList<QToolButton*> m_first;
    QList<QToolButton*> m_second;
    QHBoxLayout* m_row1;
    QHBoxLayout* m_row2;
};
