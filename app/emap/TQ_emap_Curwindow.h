// A widget that holds the picture label of one map. Kept with the canvas's
// classes for the window that may show the current map alone; the e-map
// page does not create it.
#pragma once

#include <QWidget>

class TQPicLable;

class TQ_emap_Curwindow : public QWidget
{
    Q_OBJECT
public:
    explicit TQ_emap_Curwindow(QWidget* parent = nullptr);
    TQ_emap_Curwindow(TQPicLable* label, QWidget* parent = nullptr);

    TQPicLable* picLable() const { return m_label; }
    void setStyle();

private:
    TQPicLable* m_label = nullptr;
};
