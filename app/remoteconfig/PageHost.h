// What a configuration page may ask of the dialog that shows it. A page gets
// its host when it is made (RemotePageContext::host) and reaches the dialog
// through nothing else: no page knows the dialog's class, walks its parents
// to find it or drives its toolbar's widgets.
//
// The host outlives every page it made: the dialog destroys its pages before
// it goes itself.
#pragma once

class PageQuestions;
class ParamDlg;
class QString;
struct RemoteDeviceFacts;

class PageHost
{
public:
    virtual ~PageHost() = default;

    // Saves the page the operator sees as the toolbar's Save does: the
    // right and the page's state are checked first, the outcome goes to the
    // status line. Nothing happens while the dialog waits for the device.
    virtual void requestSave() = 0;
    // Saves page as a step of its own test, not as the operator's Save: a
    // DDNS test whose answer lets the Save that waited for it go on. No
    // right or state is checked and no Save outcome is shown: the status
    // line keeps the test's answer once the device has answered, and the
    // page's edit mark stays. It runs even while the dialog waits.
    virtual void savePage(ParamDlg* page) = 0;
    // Puts text in the dialog's status line.
    virtual void showStatus(const QString& text) = 0;
    // Shows the page of that index as its page button does; a page held by
    // another shows its holder.
    virtual void showPage(int index) = 0;
    // The index of the page the operator sees, -1 for none.
    virtual int currentIndex() const = 0;
    // The page made for an index; null while none is.
    virtual ParamDlg* page(int index) const = 0;
    // A page that holds others (the stream tabs) makes each under its own
    // index through the dialog, which registers and prepares it as it does
    // its own pages; the holder shows it. Null when the index already has a
    // page or no registered class serves it.
    virtual ParamDlg* createHeldPage(int index, const QString& pageClass, ParamDlg* holder) = 0;
    // The page holding the page of that index, null for one the dialog
    // shows itself.
    virtual ParamDlg* holderOf(int index) const = 0;
    // The device's login reply and session as the dialog read them.
    virtual const RemoteDeviceFacts& facts() const = 0;
    // The dialog's modal questions to the operator; the dialog hands them to
    // every page it prepares (ParamDlg::questions()).
    virtual PageQuestions& questions() = 0;
};
