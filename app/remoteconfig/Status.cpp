/*
 * Keeps the process-wide edit flags and passes an edit upward by events whose receivers are found
 * by object name. postPageEdited climbs from a control to its page, postSaveEnable from a page to
 * the dialog body. Both post the event, so the receiver handles it later from the event loop, not
 * during the call.
 */
#include "Status.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include <algorithm>

bool Status::btnIsEnable = false;
bool Status::mouseCheckBoxStatus = false;
bool Status::mouseGroupBoxStatus = false;
bool Status::mouseTimeEditStatus = false;
unsigned char Status::updateState[Status::PageCount] = {};

namespace {
const QString kPage = QStringLiteral("pageWidget");
const QString kBody = QStringLiteral("remotesetWidget");
// Deep enough for a page's group boxes and tabs; a control further down is
// not the page's own.
constexpr int kPageSearchDepth = 10;
constexpr int kBodySearchDepth = 5;
} // namespace

void Status::clearAll()
{
    btnIsEnable = false;
    mouseCheckBoxStatus = false;
    mouseGroupBoxStatus = false;
    mouseTimeEditStatus = false;
    std::fill(std::begin(updateState), std::end(updateState), 0);
}

bool Status::anyUpdate()
{
    return std::any_of(std::begin(updateState), std::end(updateState), [](unsigned char u) { return u != 0; });
}

void Status::setUpdated(int index, bool on)
{
    // An index outside the table is ignored here, and updated() answers false for it.
    if (index >= 0 && index < PageCount)
        updateState[index] = on ? 1 : 0;
}

Status::Delivery Status::postPageEdited(QObject* control)
{
    QObject* ancestor = control ? control->parent() : nullptr;
    for (int step = 0; ancestor && step < kPageSearchDepth; ++step, ancestor = ancestor->parent()) {
        if (ancestor->objectName() == kBody)
            return Delivery::StoppedAtBody;
        if (ancestor->objectName() == kPage) {
            // The event queue takes ownership and deletes the event, so it must come from new.
            QCoreApplication::postEvent(ancestor, new QEvent(PageEditedEvent));
            return Delivery::Posted;
        }
    }
    return Delivery::NotFound;
}

bool Status::postSaveEnable(QObject* page)
{
    QWidget* top = qobject_cast<QWidget*>(page) ? static_cast<QWidget*>(page)->window() : nullptr;
    QObject* ancestor = page ? page->parent() : nullptr;
    // Steps 0 to 5 test up to six ancestors. The page's window ends the climb untested, unless it
    // is the page's direct parent, which is tested before the comparison.
    for (int step = 0; ancestor && step <= kBodySearchDepth; ++step) {
        if (ancestor->objectName() == kBody) {
            QCoreApplication::postEvent(ancestor, new QEvent(SaveEnableEvent));
            return true;
        }
        ancestor = ancestor->parent();
        if (ancestor == top)
            return false;
    }
    return false;
}
