// The move panel at the canvas's top-left: arrow buttons that step the
// view, a fit button, and the zoom slider between zoom-in and zoom-out
// buttons. Held arrow and zoom buttons repeat every 150 ms. It only reports
// what the operator did; the canvas answers.
#pragma once

#include <QWidget>

class QSlider;
class QTimer;
class QToolButton;

class Widget_emap_movePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RepeatMs = 150;

    explicit Widget_emap_movePanel(QWidget* parent = nullptr);

    QSlider* getSlider() const { return m_slider; }
    // trunc(scale * 100), clamped by the slider.
    void setSliderValue(double scale);

    QToolButton* m_pButtonTop;
    QToolButton* m_pButtonLtft;
    QToolButton* m_pButtonFull;
    QToolButton* m_pButtonRight;
    QToolButton* m_pButtonBottom;
    QToolButton* m_pSliderBarAdd;
    QToolButton* m_pSliderbaReduce;

signals:
    void forwordToLeft();
    void forwordToUp();
    void forwordToDown();
    void forwordToRight();
    void fullScreen();
    void larger();
    void smaller();
    void valueChangedReq(int value);

public slots:
    void moveContinue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(const char* name, int row, int column, const QString& icon);
    void emitFor(QToolButton* button);

    QSlider* m_slider;
    QTimer* m_repeat;
    QToolButton* m_held = nullptr;
};
