// The title bar of the frameless dialogs: a centred title, a close button,
// and dragging of the window by the bar.
#pragma once

#include <QFrame>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QToolButton;

class Dialog_TitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit Dialog_TitleBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Shows or hides the close button.
    void setCloseBtnEnabled(bool enabled);

    QLabel* titleLabel() const { return m_title; }
    QToolButton* closeButton() const { return m_close; }

    QSize minimumSizeHint() const override;

signals:
    void closeRequest();
    // The mouse moved by delta (global) while dragging.
    void moveWindowRequest(QPoint delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateWidget();
    void CreateLayout();
    void SetStyle();

    QHBoxLayout* m_layout;
    QLabel* m_title;
    QToolButton* m_close;
    bool m_dragging = false;
    QPoint m_lastPos;
    QPoint m_curPos;
};
