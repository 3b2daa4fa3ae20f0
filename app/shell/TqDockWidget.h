// The container of the status dock: a title bar widget over a content
// widget. It reports the mouse entering (hide(false)) and leaving
// (hide(true)), which folds and unfolds the dock while auto-hide is on.
#pragma once

#include <QFrame>

class QVBoxLayout;

class TqDockWidget : public QFrame
{
    Q_OBJECT
public:
    explicit TqDockWidget(QWidget* parent = nullptr);

    // The previous widget leaves the layout but is not deleted.
    void setTitleBarWidget(QWidget* widget);
    QWidget* titleBarWidget() const { return m_titleBar; }
    void setWidget(QWidget* widget);
    QWidget* widget() const { return m_content; }

signals:
    void hide(bool hide);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QWidget* m_titleBar = nullptr;
};
