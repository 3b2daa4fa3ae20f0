// The change state of the open configuration dialog, and the two events that
// carry an edit from a control to its page (PageEditedEvent) and from the
// page to the dialog body (SaveEnableEvent). One dialog is open at a time (it
// is modal), so the flags are process-wide; the body clears them when it is
// made. GUI thread only.
#pragma once

#include <QEvent>

class QObject;

class Status
{
public:
    static constexpr int PageCount = 59;
    static constexpr QEvent::Type PageEditedEvent = QEvent::Type(6534);
    static constexpr QEvent::Type SaveEnableEvent = QEvent::Type(6533);

    // Edits are reported only while set: cleared while a page is built and
    // while it queries, so that filling controls from the device is no edit.
    static bool btnIsEnable;
    static bool mouseCheckBoxStatus;
    static bool mouseGroupBoxStatus;
    static bool mouseTimeEditStatus;
    // Per page index: the page has edits not saved yet.
    static unsigned char updateState[PageCount];

    static void clearAll();
    static bool anyUpdate();
    static bool updated(int index) { return index >= 0 && index < PageCount && updateState[index]; }
    static void setUpdated(int index, bool on);

    // Where a control's PageEditedEvent went.
    enum class Delivery { Posted, StoppedAtBody, NotFound };
    // Posts PageEditedEvent to the control's page: the nearest of at most ten
    // ancestors named "pageWidget", none when "remotesetWidget" comes first.
    static Delivery postPageEdited(QObject* control);
    // Posts SaveEnableEvent to the dialog body: the nearest "remotesetWidget"
    // among the page's ancestors.
    static bool postSaveEnable(QObject* page);

    virtual ~Status() = default;
};
