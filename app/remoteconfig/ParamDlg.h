// The base of every remote-configuration page. The dialog makes a page when
// it is first shown, hands it the device information record, the channel
// count and the questions it may put to the operator, and drives it through
// four operations:
//
//   startQuery()        read the page's records from the device into the controls
//   startQueryDefault() read the device's factory defaults into the controls
//   startSave()         write the controls to the device
//   OnInitDlg()         one-time set-up once the page knows its device
//
// Each of the three device operations ends by calling done with its result
// on the GUI thread: at once for a page that answers without its device, or
// when the device answered for a page that waits for it (RecordPage: the
// exchange runs on a worker, and a page freed meanwhile never calls done).
// The result is a PageResult: Done; Failed; Stopped when the page ended the
// operation itself and said why (a Save it took over, mostly); a query's
// OnRequest for a page that reads nothing from the device. A page whose
// query succeeded calls listenToEdits() at its end, so that the operator's
// edits count from then on. Pages with a live preview override the preview
// operations; the dialog starts a preview only on a page that queried
// successfully and stops it when another page is shown.
//
// No page holds the device's connection: its exchanges run on the dialog's
// PageExchange, and its preview opens through openPreview() on the session
// the dialog's record names at that moment.
#pragma once

#include "DialogEdits.h"
#include "PageQuestions.h"
#include "PageResult.h"
#include "PreviewStreamRule.h"
#include "RemoteDeviceFacts.h"
#include "ServerInfo.h"

#include <TQDevice.h>
#include <Widget_DialogBase.h>

#include <QPointer>

#include <functional>

class ChannelPreview;
class QLabel;

class ParamDlg : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit ParamDlg(QWidget* parent);

    using Done = std::function<void(PageResult result)>;
    virtual void startQuery(Done done) = 0;
    virtual void startQueryDefault(Done done) = 0;
    virtual void startSave(Done done) = 0;
    virtual void OnInitDlg() {}

    // A page that holds other pages (tabs, an inner schedule) shows the one
    // the operator sees: its index, this page's own when it holds none.
    virtual int shownPageIndex() const { return m_pageIndex; }

    // A page whose Save acts on the device instead of storing settings (the
    // factory defaults restore) answers false: Save All passes it by and its
    // edits offer no Save All, so a tick left there is never carried out by
    // another page's button; only its own Save, asked for there, does it.
    virtual bool savedWithAll() const { return true; }
    // What the status line says once the page's Save ended with `result`,
    // when the page words it itself; "" leaves the dialog's own words.
    virtual QString saveOutcome(PageResult result) const
    {
        Q_UNUSED(result);
        return QString();
    }
    // What the page has to say of its last read or Save beyond its result,
    // for the status line: records of a size it does not know, a type the
    // device sent nothing of, why a Save was refused; "" when nothing. A
    // page that holds others says what they say.
    virtual QString notice() const;
    // Whether the page's last Save that ended Done wrote what the page
    // holds: false when it sent nothing to the device, or sent the device's
    // own records back in place of the operator's (the dialog then never
    // says saved). A page that holds others: whether any of them did.
    virtual bool lastSaveWrote() const;

    // Live previews (none in the base).
    virtual bool hasPreview() const { return false; }
    virtual bool previewRunning() const { return false; }
    virtual void startPreview() {}
    virtual void stopPreview() {}
    // Starts preview on a channel of the device's session as the dialog's
    // record (the page's, else its holder's) names it now; false while there
    // is none or the start was refused.
    bool openPreview(ChannelPreview& preview, int channel, PreviewStreamRule::Choice stream) const;
    // The device has a session now (that record names one).
    bool online() const;

    // The questions the page puts to the operator: those the dialog handed
    // over, else its holder's; outside a dialog nobody answers (every
    // question comes back cancelled).
    PageQuestions& questions() const;
    void setQuestions(PageQuestions* questions) { m_questions = questions; }
    // The questions of a control's page (nobody's outside any page).
    static PageQuestions& questionsOf(const QObject* control);

    // Stores the record; a non-null one also sets deviceClass,
    // analysisVariant and isIpc0406 from its login reply.
    void SetServerInfo(_SERVER_INFO_* info);
    void SetIPCInfo(int info) { m_ipcInfo = info; }
    // The device's channel count N, given before OnInitDlg().
    void setChannelCount(int count) { m_channelCount = count; }

    // The recorder mixes analog and IP channels (class nibble 0, hybrid
    // nibble set, fewer analog channels than channels).
    bool isHyDvr() const;
    // Bit 0 of the reply's parameter-right word.
    bool HaveParametersRight() const;
    bool IsAdmin() const;
    // The login reply's facts the pages' rules read and the application's
    // editions (the device's own session facts are not among them); the
    // reply's all zero without a record.
    RemoteDeviceFacts facts() const;

    // The device's IP-channel record of a channel, as the session holds it
    // now; null for a page without IP channels, a channel without a record or
    // after the session released them. Never keep the pointer.
    const DevChnInfo* ipChannel(int channel) const;
    int ipChannelCount() const;
    // What the preview stream rule reads of the device for a channel: its
    // class, its hybrid nibble, whether the page was handed the IP-channel
    // list and whether the channel's record there offers a sub stream.
    PreviewStreamRule::Inputs previewInputs(int channel) const;
    void setIpChannels(TQDevice* device);

    // The page's index in the dialog, -1 outside one; its edits mark it.
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index) { m_pageIndex = index; }

    // The change state of the dialog that shows the page, handed over when
    // the dialog prepares it; a page inside another that was not handed one
    // shares its holder's. Null outside a dialog, where no edit counts.
    DialogEdits* edits() const;
    void setEdits(DialogEdits* edits) { m_edits = edits; }
    // The operator's edits count from now on (the page was filled).
    void listenToEdits();
    // The operator's edits count now: the page is in a dialog that listens.
    bool listensToEdits() const;
    // Tells the dialog body that the page has edits (offering Save), or
    // that a test's answer has come (offering nothing: a test is no edit).
    void postSaveEnable() const;
    void postTestAnswer() const;

    // The page a control belongs to: its nearest ancestor that is a page (a
    // page held by another is its controls' page, not its holder); null
    // outside any page.
    static ParamDlg* pageOf(const QObject* control);
    // The pages this page holds (their controls' page is not this one):
    // those whose nearest page above is this one.
    QVector<ParamDlg*> heldPages() const;
    // A control's change: an edit of its page when the page's dialog listens,
    // posted to the page as PageEditedEvent. True when it was posted.
    static bool reportEdit(QObject* control);
    // An edit whatever the dialog listens to (a row the operator added, a
    // slider moved under the pointer): PageEditedEvent posted to the
    // control's page. True when the control is on a page.
    static bool postEdited(QObject* control);

    // The page's name in status messages: the heading up to the first ":".
    QString pageName() const;

    // The page's heading.
    QLabel* const infoLabel;
    // What the page was told of its device, for reading only: the setters
    // above change them, so that no page or holder rewrites another's.
    _SERVER_INFO_* const& pServerInfo = m_serverInfo;
    const int& isIpc0406 = m_isIpc0406;
    const int& channelCount = m_channelCount;
    const int& deviceClass = m_deviceClass;
    const int& ipcInfo = m_ipcInfo;
    const unsigned char& analysisVariant = m_analysisVariant;
    // The channels the page's channel list offers, a bit each.
    const quint64& channelMask = m_channelMask;

protected:
    void setChannelMask(quint64 mask) { m_channelMask = mask; }
    // PageEditedEvent marks the page changed and tells the dialog body; a
    // page that handles events of its own passes the others on to this.
    void customEvent(QEvent* event) override;

private:
    // The connection the dialog's record names now, read when needed and
    // never kept.
    void* session() const;

    _SERVER_INFO_* m_serverInfo = nullptr;
    int m_isIpc0406 = 0;
    int m_channelCount = 0;
    int m_deviceClass = 0;
    int m_ipcInfo = 1;
    unsigned char m_analysisVariant = 0;
    quint64 m_channelMask = 0;
    QPointer<TQDevice> m_ipChannels;
    int m_pageIndex = -1;
    DialogEdits* m_edits = nullptr;
    PageQuestions* m_questions = nullptr;
};
