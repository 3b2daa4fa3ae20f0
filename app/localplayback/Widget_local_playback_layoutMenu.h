// The pop-up from which the operator picks one of the twelve local playback
// layouts; it reports the layout's index.
#pragma once

#include <QFrame>

class QToolButton;

class Widget_local_playback_layoutMenu : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_local_playback_layoutMenu(QWidget* parent = nullptr);

    // The button of layout index (0 to 11).
    QToolButton* button(int index) const { return m_buttons.value(index); }

signals:
    void currentIndexChanged(int index);

private:
    QList<QToolButton*> m_buttons;
};
