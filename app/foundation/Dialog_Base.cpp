#include "Dialog_Base.h"

#include "Dialog_TitleBar.h"
#include "GlobalArg.h"
#include "Widget_DialogBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

Dialog_Base::Dialog_Base(QWidget* content, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_titleBar(new Dialog_TitleBar)
    , m_content(content)
{
    m_titleBar->setParent(this);
    if (m_content)
        m_content->setParent(this);

    if (objectName().isEmpty())
        setObjectName("Dialog_Base");
    resize(400, 300);
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setObjectName("m_pMainLayout");
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pInnerLayout = new QVBoxLayout;
    m_pInnerLayout->setObjectName("verticalLayout");
    m_pInnerLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_pMainLayout->addLayout(m_pInnerLayout);
    setWindowTitle("Dialog");

    connect(m_titleBar, &Dialog_TitleBar::closeRequest, this, qOverload<>(&Dialog_Base::closeDialog));
    connect(m_titleBar, &Dialog_TitleBar::moveWindowRequest, this, &Dialog_Base::MoveWindow);

    CreateLayout();
    SetStyle();
    m_titleBar->setTitle(title);
    setWindowTitle(title);

    if (auto* dialogContent = qobject_cast<Widget_DialogBase*>(m_content))
        connect(dialogContent, &Widget_DialogBase::doneRequest, this, &Dialog_Base::doneResponse);
    if (auto* fileDialog = qobject_cast<QFileDialog*>(m_content)) {
        // A native dialog cannot live inside our frame.
        fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
        fileDialog->setFixedSize(590, 365);
        fileDialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(fileDialog, &QDialog::finished, this, qOverload<int>(&Dialog_Base::closeDialog));
    }
    setWindowFlags(frameFlags(true));
}

Dialog_Base::Dialog_Base(QWidget* parent)
    : QDialog(parent)
    , m_titleBar(new Dialog_TitleBar(this))
{
    connect(m_titleBar, &Dialog_TitleBar::closeRequest, this, qOverload<>(&Dialog_Base::closeDialog));
    connect(m_titleBar, &Dialog_TitleBar::moveWindowRequest, this, &Dialog_Base::MoveWindow);
    SetStyle();
}

Dialog_Base::~Dialog_Base() = default;

void Dialog_Base::CreateLayout()
{
    m_pMainLayout->insertWidget(0, m_titleBar);
    if (m_content)
        m_pInnerLayout->addWidget(m_content);
    m_pInnerLayout->setSpacing(0);
    m_pInnerLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(1, 1, 1, 1);
    if (m_content)
        setFixedSize(m_content->width(), m_content->height() + m_titleBar->height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void Dialog_Base::setMainWindow(QWidget* window)
{
    mainWindow() = window;
}

// A window covering the whole screen without a frame is taken by window
// managers for a full-screen one, stacked above every other window while it
// has the focus, those asked to stay on top included: a pop-up went behind
// it at the operator's next click into it. A window that is transient for
// it is stacked above it whatever its layer. Set before the frame is
// mapped, where the window manager reads it. The window must be on screen:
// while a wall is shown full screen the main window is hidden, and the
// pop-up keeps in front of the window the operator is in.
void Dialog_Base::keepInFrontOf(const QWidget* over)
{
    if (isVisible())
        return;
    const QWidget* owner = nullptr;
    for (const QWidget* candidate : {over, static_cast<const QWidget*>(mainWindow().data()),
                                     static_cast<const QWidget*>(QApplication::activeWindow())}) {
        if (candidate && candidate->window() != this && candidate->window()->isVisible()) {
            owner = candidate->window();
            break;
        }
    }
    if (!owner || !owner->windowHandle())
        return;
    winId();
    if (QWindow* own = windowHandle(); own && own->transientParent() != owner->windowHandle())
        own->setTransientParent(owner->windowHandle());
}

void Dialog_Base::showInFront(const QWidget* over)
{
    keepInFrontOf(over);
    // A frame its caller placed (an alarm's cascade) keeps that place.
    if (!isVisible() && !testAttribute(Qt::WA_Moved)) {
        QScreen* screen = over ? over->screen() : QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            adjustSize();
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}

Qt::WindowFlags Dialog_Base::frameFlags(bool onTop) const
{
    // No bypass-window-manager flag: on X11 it keeps the window manager from
    // giving the dialog keyboard focus.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void Dialog_Base::SetStyle()
{
    setWindowFlags(frameFlags(false));
    setObjectName("dialog_base");
    setWindowIcon(QIcon(*GlobalArg::windowIconPath()));
}

void Dialog_Base::setCloseEnabled(bool enabled)
{
    m_titleBar->setCloseBtnEnabled(enabled);
}

void Dialog_Base::setWindowStaysOnTopHint(bool on)
{
    setWindowFlags(frameFlags(on));
}

void Dialog_Base::closeDialog()
{
    emit sendCloseReq();
    done(ResultCancel);
}

void Dialog_Base::closeDialog(int r)
{
    emit sendCloseReq();
    done(r);
}

void Dialog_Base::doneResponse(ResultType r, QObject* out)
{
    if (r == ResultAccepted)
        m_pResult = out;
    emit sendCloseReq();
    done(r);
}

void Dialog_Base::MoveWindow(QPoint point)
{
    move(pos() + point);
}

void Dialog_Base::reject()
{
    if (m_bCloseLocked)
        return;
    const auto* dialogContent = qobject_cast<Widget_DialogBase*>(m_content);
    const int code = dialogContent ? dialogContent->rejectResult() : 0;
    if (code == QDialog::Rejected)
        QDialog::reject();
    else
        done(code);
}

void Dialog_Base::setVisible(bool visible)
{
    const bool opening = visible && !isVisible();
    QDialog::setVisible(visible);
    if (opening)
        m_openingPlace = geometry().topLeft();
}

void Dialog_Base::showEvent(QShowEvent* event)
{
    // Setting the window flags makes a new native window: watch the one shown.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    QDialog::showEvent(event);
}

bool Dialog_Base::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* window = windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed() && m_openingPlace) {
        // A window manager that takes a new window into a frame of its own
        // may move the window just before, and the place we read back for
        // that move is where the frame stands for a moment: the screen's
        // corner. It says nothing more once the frame is where we asked, so
        // the dialog would believe it lies at the corner, and its tips, lists
        // and a drag by its title bar would go by that place. Asking again
        // for the place it opened at makes the manager confirm it. (The
        // frame has no border of the manager's: its place is the window's.)
        const QPoint place = *m_openingPlace;
        m_openingPlace.reset();
        if (geometry().topLeft() != place)
            move(place);
        if (window->position() != place)
            window->setPosition(place);
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog_Base::closeEvent(QCloseEvent* event)
{
    if (m_bCloseLocked) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
