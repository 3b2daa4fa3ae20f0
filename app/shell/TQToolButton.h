// A control panel module button: a large icon button with its caption under
// it.
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;
class ToolButton;

class TQToolButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQToolButton(QWidget* parent = nullptr);

    // The caption, and the text the panel compares to find the description.
    void setText(const QString& text);
    void setIconSize(const QSize& size);
    void setIcon(const QIcon& icon);

    ToolButton* button() const { return m_button; }
    QLabel* caption() const { return m_caption; }

signals:
    void clicked();
    void mouseEnter(ToolButton* const btn);

private:
    QVBoxLayout* m_layout;
    ToolButton* m_button;
    QLabel* m_caption;
};
