/*
 * Stacks two pages in one column, keeps one of them hidden and runs their reads, defaults and
 * saves as one operation. OnInitDlg has to come first, because it creates the schedule page; where
 * there is none, m_schedule stays null and requests go to the settings page alone. When both pages
 * take part, the second starts from the first one's callback, and combinedResult merges the two
 * answers for the caller's done.
 */
#include "Email_And_EmailSchedulePage.h"

#include "EmailPage.h"
#include "EmailRules.h"
#include "EmailSchedulePage.h"

#include <CXmlLanguage.h>
#include <HeldPages.h>
#include <RecordPage.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

Email_And_EmailSchedulePage::Email_And_EmailSchedulePage(QWidget* parent)
    : ParamDlg(parent), m_email(new EmailPage(this))
{
    setObjectName(QStringLiteral("pageWidget"));
    // Not shown; the dialog's status line names the page by it.
    infoLabel->setText(LoadStringFromID(49));
}

void Email_And_EmailSchedulePage::OnInitDlg()
{
    infoLabel->hide();
    // Index, channel count and server are handed over before the inner page's own OnInitDlg runs;
    // a page index below 0 falls back to 10.
    const auto prepare = [this](ParamDlg* inner) {
        inner->setPageIndex(pageIndex() >= 0 ? pageIndex() : Index);
        inner->setChannelCount(channelCount);
        inner->SetServerInfo(pServerInfo);
        inner->OnInitDlg();
    };
    prepare(m_email);
    if (m_email->scheduleSupported()) {
        if (EmailRules::weekBoard(facts().variant, deviceClass)) {
            // The display pages build the week board.
            const HeldPages::Held board = HeldPages::make(QStringLiteral("EmailWeekBoard"), this);
            // The board's back button may be null; the connection is made only when there is one.
            if (board.back)
                connect(board.back, &QAbstractButton::clicked, this,
                        &Email_And_EmailSchedulePage::emailPageSwitchEmailSchedule);
            m_schedule = board.page;
        } else {
            auto* older = new EmailSchedulePage(this);
            prepare(older);
            connect(older->returnButton, &QPushButton::clicked, this,
                    &Email_And_EmailSchedulePage::emailPageSwitchEmailSchedule);
            m_schedule = older;
        }
        connect(m_email->scheduleButton, &QPushButton::clicked, this,
                &Email_And_EmailSchedulePage::emailPageSwitchEmailSchedule);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_email);
    if (m_schedule) {
        column->addWidget(m_schedule);
        m_schedule->hide();
    }
    m_email->show();
}

void Email_And_EmailSchedulePage::emailPageSwitchEmailSchedule()
{
    if (!m_schedule)
        return;
    // Stays set once the first swap has happened, and from then on startSave includes the
    // schedule.
    m_opened = true;
    // isHidden tells the page's own state. isVisible would also be false while the surrounding
    // dialog is not shown, and the swap would then go the wrong way.
    const bool toSettings = m_email->isHidden();
    m_schedule->setVisible(!toSettings);
    m_email->setVisible(toSettings);
}

void Email_And_EmailSchedulePage::startQuery(Done done)
{
    if (!m_schedule) {
        QPointer<Email_And_EmailSchedulePage> self(this);
        m_email->startQuery([self, done](PageResult result) {
            if (result == PageResult::Done && self)
                self->listenToEdits();
            done(result);
        });
        return;
    }
    // Both read whatever the first answered.
    QPointer<Email_And_EmailSchedulePage> self(this);
    // The callbacks may come after this page is gone, so they hold a QPointer and test it before
    // they touch a member. If the page has gone by the first answer, the chain ends there and done
    // is not called.
    m_schedule->startQuery([self, done](PageResult first) {
        if (!self)
            return;
        self->m_email->startQuery([self, done, first](PageResult second) {
            const PageResult result = combinedResult(first, second);
            if (result == PageResult::Done && self)
                self->listenToEdits();
            done(result);
        });
    });
}

void Email_And_EmailSchedulePage::startQueryDefault(Done done)
{
    QPointer<Email_And_EmailSchedulePage> self(this);
    // Shared end of both paths below: with a schedule it gets the combined result, without one the
    // settings page's own.
    const auto finish = [self, done](PageResult result) {
        if (result == PageResult::Done && self)
            self->listenToEdits();
        // The defaults count as an edit even when one of the two failed.
        if (self && (result == PageResult::Done || self->m_schedule))
            QCoreApplication::postEvent(self, new QEvent(DialogEdits::PageEditedEvent));
        // The edit event above is only queued, and Qt owns it from then on; it is handled from the
        // event loop, not inside this callback.
        done(result);
    };
    if (!m_schedule) {
        m_email->startQueryDefault(finish);
        return;
    }
    m_schedule->startQueryDefault([self, finish](PageResult first) {
        if (!self)
            return;
        self->m_email->startQueryDefault([finish, first](PageResult second) {
            finish(combinedResult(first, second));
        });
    });
}

void Email_And_EmailSchedulePage::startSave(Done done)
{
    QPointer<Email_And_EmailSchedulePage> self(this);
    m_email->startSave([self, done](PageResult first) {
        if (!self)
            return;
        // The schedule goes out only once the operator has seen it: its
        // defaults alone are no reason to overwrite the device's.
        if (!self->m_schedule || !self->m_opened) {
            done(first);
            return;
        }
        // The schedule is sent even when the settings failed; the first result is carried along to
        // be combined. This callback uses no member, so it needs no guard.
        self->m_schedule->startSave([done, first](PageResult second) { done(combinedResult(first, second)); });
    });
}

QVector<RemoteTestRole*> Email_And_EmailSchedulePage::remoteTests()
{
    return m_email->remoteTests();
}
