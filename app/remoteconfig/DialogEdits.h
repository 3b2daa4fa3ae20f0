// The change state of one configuration dialog: whether the operator's edits
// are listened to, and which pages hold edits not saved yet. The dialog body
// owns it and hands it to every page it prepares (ParamDlg::setEdits); a
// control reaches it through its page. Two events carry an edit: a control
// posts PageEditedEvent to its page, the page marks itself here and posts
// SaveEnableEvent to the body. A device-side test's answer is no edit: its
// page posts TestAnswerEvent, which shows the answer and offers no Save.
// GUI thread only.
#pragma once

#include <QEvent>

#include <array>

class QObject;

class DialogEdits
{
public:
    static constexpr int PageCount = 59;
    static constexpr QEvent::Type PageEditedEvent = QEvent::Type(6534);
    static constexpr QEvent::Type SaveEnableEvent = QEvent::Type(6533);
    static constexpr QEvent::Type TestAnswerEvent = QEvent::Type(6535);

    // body receives SaveEnableEvent; null for none.
    explicit DialogEdits(QObject* body) : m_body(body) {}
    DialogEdits(const DialogEdits&) = delete;
    DialogEdits& operator=(const DialogEdits&) = delete;

    // Edits are listened to only while set: clear while a page is built and
    // while it is filled from the device, so that values set from code are
    // no edit. A page sets it once its query succeeded.
    bool listening() const { return m_listening; }
    void setListening(bool on) { m_listening = on; }

    // Holds listening clear for its lifetime and restores it after; does
    // nothing for a null state (a page outside a dialog).
    class Quiet
    {
    public:
        explicit Quiet(DialogEdits* edits);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        DialogEdits* m_edits;
        bool m_was;
    };

    // Per page index: the page has edits not saved yet. Indices outside the
    // dialog's pages are never edited.
    bool edited(int page) const { return page >= 0 && page < PageCount && m_edited[size_t(page)]; }
    void setEdited(int page, bool on);
    bool anyEdited() const;

    // Tells the body that a page has edits.
    void postSaveEnable() const;
    // Tells the body that a test's answer has come to be shown.
    void postTestAnswer() const;

private:
    QObject* m_body;
    bool m_listening = false;
    std::array<bool, PageCount> m_edited{};
};
