// Login replies and page fakes shared by the configuration framework's tests.
#pragma once

#include <LoginRspBuilder.h>
#include <ParamDlg.h>
#include <RemoteDeviceFacts.h>
#include <ServerInfo.h>

#include <QLabel>
#include <TQLoginReply.h>

#include <QMetaType>
#include <QObject>

#include <cstring>

Q_DECLARE_METATYPE(RemoteDeviceFacts)

inline TQLoginReply replyOf(const tqtest::LoginRspBuilder& b)
{
    TQLoginReply r;
    std::memcpy(r.bytes(), b.bytes().data(), TQLoginReply::Size);
    return r;
}

// A reply with a whole device code: high word (family, class, sub-type) and
// version word.
inline tqtest::LoginRspBuilder deviceReply(quint32 high, quint32 version, int channels)
{
    tqtest::LoginRspBuilder b;
    for (int i = 0; i < 4; ++i) {
        b.byteAt(size_t(i), uint8_t(version >> (8 * i)));
        b.byteAt(size_t(4 + i), uint8_t(high >> (8 * i)));
    }
    b.channels(uint8_t(channels));
    return b;
}

// A page that counts the dialog's calls and answers as told.
class FakePage : public ParamDlg
{
    Q_OBJECT
public:
    explicit FakePage(QWidget* parent, const QString& heading = QStringLiteral("Fake: a page"))
        : ParamDlg(parent)
    {
        infoLabel->setText(heading);
    }
    void startQuery(Done done) override
    {
        ++queries;
        if (queryResult == PageResult::Done)
            listenToEdits();
        done(queryResult);
    }
    void startQueryDefault(Done done) override
    {
        ++defaults;
        done(PageResult::Done);
    }
    void startSave(Done done) override { done(save()); }
    virtual PageResult save()
    {
        ++saves;
        return setResult;
    }
    void OnInitDlg() override { ++inits; }
    bool savedWithAll() const override { return withAll; }
    QString saveOutcome(PageResult result) const override
    {
        return result == PageResult::Done ? savedWords : failedWords;
    }
    QString notice() const override { return said; }
    bool lastSaveWrote() const override { return wrote; }
    bool hasPreview() const override { return withPreview; }
    bool previewRunning() const override { return running; }
    void startPreview() override
    {
        running = true;
        ++previewStarts;
    }
    void stopPreview() override
    {
        running = false;
        ++previewStops;
        if (stopsSeen)
            ++*stopsSeen;
    }

    PageResult queryResult = PageResult::Done;
    PageResult setResult = PageResult::Done;
    int queries = 0, defaults = 0, saves = 0, inits = 0;
    bool withAll = true;
    QString savedWords, failedWords; // the page's own words after a Save
    QString said;                    // its notice
    bool wrote = true;               // its Save wrote what it held
    bool withPreview = false, running = false;
    int previewStarts = 0, previewStops = 0;
    int* stopsSeen = nullptr; // counts the stops also past the page's end
};

// A dialog's change state for a page made without a dialog, owned by the
// page. Its SaveEnableEvent goes to body (none when null).
class PageEditsHolder : public QObject
{
public:
    PageEditsHolder(ParamDlg* page, QObject* body) : QObject(page), edits(body) { page->setEdits(&edits); }
    DialogEdits edits;
};

// Makes the operator's edits on a page outside a dialog count, as the
// dialog's do once the page was filled from its device.
inline DialogEdits& listenedEdits(ParamDlg* page, QObject* body = nullptr)
{
    auto* holder = new PageEditsHolder(page, body);
    holder->edits.setListening(true);
    return holder->edits;
}

// A page outside a dialog that counts the edits its controls report. Its
// dialog's change state starts as a dialog's does while it fills a page:
// not listening.
class EditCountingPage : public FakePage
{
public:
    explicit EditCountingPage(QWidget* parent = nullptr) : FakePage(parent), changes(listenedEdits(this))
    {
        changes.setListening(false);
    }
    DialogEdits& changes;
    int edits = 0;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == DialogEdits::PageEditedEvent)
            ++edits;
        FakePage::customEvent(event);
    }
};
