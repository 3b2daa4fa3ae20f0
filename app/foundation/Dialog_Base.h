// The frame of every dialog: a frameless QDialog with a Dialog_TitleBar on top
// of a content widget, ending with whatever result the content asks for.
//
// Use: build the content on the heap, wrap it in a frame with a title,
// exec(); the code is the content's ResultType, -1 after the close button,
// the content's rejectResult() (0 unless the content says otherwise) after
// Escape or a close event, or a QFileDialog content's finished code. With
// code 1 take m_pResult over. Destroying the frame destroys the content.
#pragma once

#include "ResultType.h"

#include <QDialog>
#include <QPoint>

#include <optional>

class Dialog_TitleBar;
class QVBoxLayout;

class Dialog_Base : public QDialog
{
    Q_OBJECT
public:
    Dialog_Base(QWidget* content, const QString& title, QWidget* parent = nullptr);
    explicit Dialog_Base(QWidget* parent = nullptr);
    ~Dialog_Base() override;

    QWidget* getMainWidget() const { return m_content; }
    Dialog_TitleBar* titleBar() const { return m_titleBar; }
    // Shows or hides the title bar's close button.
    void setCloseEnabled(bool enabled);
    void setWindowStaysOnTopHint(bool on);
    // Shows the frame above the program's other windows with the keyboard
    // focus: a window manager stacks a new window that does not ask for the
    // focus under the active one, where a pop-up is never seen. A frame
    // shown for the first time, and never placed by its caller, is centred
    // on `over`'s screen (the screen under the mouse without one). It stays
    // in front of `over`'s window, or of the program's main window, while
    // the operator works there, until it is closed.
    void showInFront(const QWidget* over = nullptr);
    // The window that frames shown in front stay in front of when their
    // caller names none: the program's main window, for its life.
    static void setMainWindow(QWidget* window);

    // The object handed over with result 1; the caller takes it over.
    QObject* m_pResult = nullptr;
    // While set, Escape and close events leave the dialog open; the close
    // button and the content's doneRequest still end it.
    bool m_bCloseLocked = false;

signals:
    // Emitted before the frame ends through its close button, closeDialog(int)
    // or the content's doneRequest (not on Escape or a close event).
    void sendCloseReq();

public slots:
    void closeDialog();
    void closeDialog(int r);
    void MoveWindow(QPoint point);
    void doneResponse(ResultType r, QObject* out);

public:
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateLayout();
    void SetStyle();
    Qt::WindowFlags frameFlags(bool onTop) const;
    void keepInFrontOf(const QWidget* over);

    QVBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pInnerLayout = nullptr;
    Dialog_TitleBar* m_titleBar = nullptr;
    QWidget* m_content = nullptr;
    // Where the frame was to open, until its window manager has shown it.
    std::optional<QPoint> m_openingPlace;
};
