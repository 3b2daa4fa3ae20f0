// The small load bar of the CPU meter: the free part in the edition's
// colour, the used part red, a black line every tenth of its width.
#pragma once

#include <QFrame>

class myProgressBar1 : public QFrame
{
    Q_OBJECT
public:
    explicit myProgressBar1(QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
};
