// The Save and Save All of the configuration dialog. Save writes the page
// the operator sees; Save All writes, one after another, every page with
// edits that Save All does not pass by. Each says on the status line what it
// waits for; once it ended, a timer of SaveTimerMs puts up its outcome and
// sets the two buttons by the edits left, so that the line says "saving"
// long enough to be read.
//
// A Save is refused, saying why, while the page's last read failed (its
// controls do not hold the device's values), without the parameter right,
// and when the dialog refuses the users page as entered. A page whose read
// failed keeps its edit mark through Save All.
//
// The status line never says saved for a Save that wrote nothing of the
// page (ParamDlg::lastSaveWrote), and says what the page had to say
// (ParamDlg::saveOutcome, ParamDlg::notice): why a Save failed, what the
// device sent nothing of. Save All ends with each page's words after its
// own, and says so when there was nothing to save.
//
// The dialog owns the queue and is its Dialog: the pages, their edits, the
// status line, the two buttons and the device's exchange.
#pragma once

#include "PageResult.h"

#include <TQDeviceAdapter.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DialogEdits;
class ParamDlg;
class QTimer;

class SaveQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int SaveTimerMs = 2000;

    class Dialog
    {
    public:
        virtual ~Dialog() = default;
        // An action waits for the device: no Save starts.
        virtual bool waiting() const = 0;
        virtual int currentIndex() const = 0;
        virtual ParamDlg* page(int index) const = 0;
        // The page's last read failed.
        virtual bool needsQuery(int index) const = 0;
        virtual DialogEdits& edits() = 0;
        virtual void setStatus(const QString& text) = 0;
        virtual void setSaveButtons(bool save, bool saveAll) = 0;
        // The users page must not be saved as entered, by Save of page
        // index or by Save All; the dialog said why.
        virtual bool refusesSave(int index, ParamDlg* page) = 0;
        virtual bool refusesSaveAll() = 0;
        // Runs the page's Save as an action of the dialog: waitText shows
        // while the device is awaited; then follows once it answered.
        virtual void runSave(ParamDlg* page, const QString& waitText, std::function<void(PageResult)> then) = 0;
        // What the device's exchange of the last action came to.
        virtual TQRequestOutcome lastOutcome() const = 0;
        // How many notices and questions the pages put to the operator so
        // far, and the last one's text: a page that refused a Save in a
        // box said why there.
        virtual int toldCount() const = 0;
        virtual QString lastTold() const = 0;
    };

    SaveQueue(Dialog& dialog, int pageCount, QObject* parent);

    // The toolbar's Save and Save All.
    void save();
    void saveAll();
    // A page Save All would write has edits: Save All is offered only then.
    bool saveAllPending() const;
    // A Save or Save All has ended and its outcome is not up yet: the two
    // buttons wait for it.
    bool ending() const;

private:
    void saveEnded();
    void saveNext(QVector<int> indices);
    void saveAllEnded();
    // The action's failure as the status line says it.
    QString failureText(const QString& action, ParamDlg* page) const;
    // What the page says of its Save that ended with result: its own words
    // and its notice; a refusal before anything went out says why, also
    // one the page said in a box since `told` notices and questions.
    QString wordsOf(ParamDlg* page, PageResult result, int told) const;

    Dialog& m_dialog;
    const int m_pageCount;
    QTimer* m_saveTimer;
    QTimer* m_saveAllTimer;
    bool m_saveDone = false;
    PageResult m_saveResult = PageResult::Failed;
    QString m_pageName;
    QString m_saveOutcome; // its own words for the last Save, if any
    // What the exchange of the last page Save All could not write came to:
    // why it failed.
    TQRequestOutcome m_saveAllOutcome;
    bool m_saveAllRight = true;
    QStringList m_saveAllNotes; // each page's words, "name: words"
    int m_saveAllWrote = 0;     // pages whose Save wrote what they held
    bool m_saveAllShort = false; // a page's Save ended without writing its edits
};
