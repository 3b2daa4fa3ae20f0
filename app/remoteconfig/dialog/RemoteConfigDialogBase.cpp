#include "RemoteConfigDialogBase.h"

#include "PageQuestions.h"
#include "RemoteSetWidget.h"

#include <CXmlLanguage.h>
#include <Dialog_TitleBar.h>
#include <GlobalArg.h>
#include <TQDevice.h>
#include <VideoWindow.h>

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

RemoteConfigDialogBase::RemoteConfigDialogBase(TQDevice* device, QWidget* parent)
    // No bypass of the window manager: the pages' fields need keyboard focus.
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_titleBar(new Dialog_TitleBar(this)),
      m_body(new RemoteSetWidget(this)),
      m_device(device)
{
    setObjectName(QStringLiteral("dialog_base"));
    if (QString* icon = GlobalArg::windowIconPath(); icon && !icon->isEmpty())
        setWindowIcon(QIcon(*icon));
    m_titleBar->setTitle(LoadStringFromID(611));

    m_body->setDevice(device);
    m_body->listWidgetInit();
    m_body->openFirstPage();

    // Pages show live pictures: made for them from the start, the dialog
    // stays where it is whichever page the operator opens.
    VideoWindow::prepare(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_body);

    placeOver(parent ? parent->window() : QApplication::activeWindow());

    if (device)
        connect(device, &TQDevice::loginSuccessful, m_body, &RemoteSetWidget::deviceConnectStatus);
    connect(m_titleBar, &Dialog_TitleBar::closeRequest, this, &RemoteConfigDialogBase::doCloseDialog);
    connect(m_titleBar, &Dialog_TitleBar::moveWindowRequest, this, &RemoteConfigDialogBase::moveWindow);
}

// Sized and placed before its window is made, in the middle of the window it
// was opened from: the window is then made where it shows. Placed only once
// shown, the window is made at the screen's corner and moved, and Qt learns
// the move from the window manager; under load it at times never did, so
// that it kept taking the window for one at the corner (what opens from the
// dialog, its lists and menus, would open there).
void RemoteConfigDialogBase::placeOver(const QWidget* over)
{
    adjustSize();
    const QScreen* on = over ? over->screen() : screen();
    const QRect room = on->availableGeometry();
    QRect place(QPoint(), size());
    place.moveCenter(over ? over->frameGeometry().center() : room.center());
    place.moveLeft(qMax(room.left(), qMin(place.left(), room.right() + 1 - place.width())));
    place.moveTop(qMax(room.top(), qMin(place.top(), room.bottom() + 1 - place.height())));
    move(place.topLeft());
}

void RemoteConfigDialogBase::moveWindow(QPoint offset)
{
    move(pos() + offset);
}

void RemoteConfigDialogBase::doCloseDialog()
{
    accept();
}

void RemoteConfigDialogBase::done(int result)
{
    m_body->stopPreview();
    m_body->stopTest();
    QDialog::done(result);
}

void RemoteConfigDialogBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (m_body->edits().anyEdited()) {
        if (!m_body->questions().ask(LoadStringFromID(4954), LoadStringFromID(1633)))
            return;
    }
    doCloseDialog();
}
