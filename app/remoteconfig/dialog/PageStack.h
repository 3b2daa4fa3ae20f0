// The pages of the configuration dialog: each made when first asked for,
// from the register of page classes, and prepared for the device (its
// index, the dialog's change state and questions, the device record and its
// channels).
// A page the dialog shows itself lies on the stack; a page that holds others
// (the stream tabs, the e-mail container) makes each under its own index
// here, prepared alike, but shows it itself. Each page keeps whether it
// still has to query its device: from its making until a query succeeded.
//
// The dialog owns the stack; the pages are children of the dialog's widgets
// and go, before the record they read, when the dialog destroys them.
#pragma once

#include "RemotePageCatalog.h"

#include <QPointer>

#include <functional>

class DialogEdits;
class PageHost;
class ParamDlg;
class QStackedWidget;
class QString;
class QWidget;
class TQDevice;
struct _SERVER_INFO_;

class PageStack
{
public:
    static constexpr int PageCount = RemotePageCatalog::PageCount;
    // Follows every page made, on the stack or held.
    using Made = std::function<void(ParamDlg* made)>;

    // Pages are made as children of dialog and ask the host; the stack is a
    // child of dialog too.
    PageStack(QWidget* dialog, PageHost& host, DialogEdits& edits, _SERVER_INFO_* info, Made made);
    PageStack(const PageStack&) = delete;
    PageStack& operator=(const PageStack&) = delete;

    // The device the pages are made for, before the first is made.
    void setDevice(TQDevice* device);

    QStackedWidget* stack() const { return m_stack; }
    ParamDlg* page(int index) const;
    ParamDlg* holderOf(int index) const;
    bool exists(int index) const { return page(index) != nullptr; }
    bool needsQuery(int index) const;
    void setNeedsQuery(int index, bool needs);

    // Makes and prepares page index when it does not exist yet, and puts it
    // on the stack; false when no registered class serves it.
    bool make(int index);
    // Makes page index of class pageClass as held by holder; null when the
    // index already has a page or no registered class serves it.
    ParamDlg* makeHeld(int index, const QString& pageClass, ParamDlg* holder);
    // Prepares a page made elsewhere and puts it on the stack.
    void insert(ParamDlg* page, int index);
    // Brings the page of index (or its holder) to the front.
    void show(int index);
    // The index of the page in front (inside a holder: the held page shown
    // there); -1 for none.
    int currentIndex() const;

    // The shown page's preview plays (once it read its device); every other
    // page's stops.
    void updatePreviews(int shown);
    void stopPreviews();

    // Destroys every page; a held page goes with its holder, once.
    void destroyPages();

private:
    void prepare(ParamDlg* page, int index);
    ParamDlg* create(int index, const QString& pageClass);

    QWidget* m_dialog;
    PageHost& m_host;
    DialogEdits& m_edits;
    _SERVER_INFO_* m_info;
    Made m_made;
    QPointer<TQDevice> m_device;
    QStackedWidget* m_stack;
    ParamDlg* m_pages[PageCount] = {};
    ParamDlg* m_holders[PageCount] = {};
    bool m_needQuery[PageCount];
};
