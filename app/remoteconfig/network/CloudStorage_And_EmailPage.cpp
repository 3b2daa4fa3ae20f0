/*
 * Presents two pages as one by passing its own set-up to both and running their reads and saves
 * one after the other, storage first. Each step starts the next from its completion callback, and
 * the caller gets a single result at the end. The flag m_emailOpened, set by the swap buttons,
 * decides whether a save includes the e-mail page.
 */
#include "CloudStorage_And_EmailPage.h"

#include "CloudEmailPage.h"
#include "CloudStoragePage.h"

#include <CXmlLanguage.h>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CloudStorage_And_EmailPage::CloudStorage_And_EmailPage(QWidget* parent)
    : ParamDlg(parent), m_storage(new CloudStoragePage(this)), m_email(new CloudEmailPage(this))
{
    setObjectName(QStringLiteral("pageWidget"));
    // Not shown; the dialog's status line names the page by it.
    infoLabel->setText(LoadStringFromID(26));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_storage);
    layout->addWidget(m_email);
}

void CloudStorage_And_EmailPage::OnInitDlg()
{
    infoLabel->hide();
    const int index = pageIndex() >= 0 ? pageIndex() : Index;
    // The index, channel count and server information go in before OnInitDlg(), since the storage
    // page already sizes its channel box from channelCount there.
    for (ParamDlg* inner : {static_cast<ParamDlg*>(m_storage), static_cast<ParamDlg*>(m_email)}) {
        inner->setPageIndex(index);
        inner->setChannelCount(channelCount);
        inner->SetServerInfo(pServerInfo);
        inner->OnInitDlg();
    }
    QPointer<CloudStoragePage> storage(m_storage);
    m_email->setOtherReceiver([storage] { return storage ? storage->receiver() : QString(); });
    m_email->hide();
    m_storage->show();
    connect(m_storage->emailButton, &QPushButton::clicked, this,
            &CloudStorage_And_EmailPage::OnBtnClickedButtonEmailAndReturn);
    connect(m_email->returnButton, &QPushButton::clicked, this,
            &CloudStorage_And_EmailPage::OnBtnClickedButtonEmailAndReturn);
}

void CloudStorage_And_EmailPage::OnBtnClickedButtonEmailAndReturn()
{
    m_emailOpened = true;
    // isHidden() tells whether the page itself was hidden, so the swap works even while the
    // container is not on screen.
    const bool toEmail = m_email->isHidden();
    m_storage->setVisible(!toEmail);
    m_email->setVisible(toEmail);
}

void CloudStorage_And_EmailPage::startQuery(Done done)
{
    QPointer<CloudStorage_And_EmailPage> self(this);
    m_storage->startQuery([self, done](PageResult storage) {
        if (!self)
            return;
        // The e-mail page is read even when the storage read failed; the two results are joined
        // afterwards.
        self->m_email->startQuery([self, done, storage](PageResult email) {
            if (combinedResult(storage, email) != PageResult::Done) {
                done(PageResult::Failed);
                return;
            }
            if (self)
                self->listenToEdits();
            done(PageResult::Done);
        });
    });
}

void CloudStorage_And_EmailPage::startSave(Done done)
{
    QPointer<CloudStorage_And_EmailPage> self(this);
    m_storage->startSave([self, done](PageResult storage) {
        if (!self)
            return;
        // Without the e-mail page opened, the storage result alone decides, and anything but Done
        // becomes Failed.
        if (!self->m_emailOpened) {
            done(storage == PageResult::Done ? PageResult::Done : PageResult::Failed);
            return;
        }
        // Starts whatever the storage save returned, so a failed storage save does not hold back
        // the e-mail record.
        self->m_email->startSave([done, storage](PageResult email) { done(combinedResult(storage, email)); });
    });
}

QVector<RemoteTestRole*> CloudStorage_And_EmailPage::remoteTests()
{
    return m_storage->remoteTests() + m_email->remoteTests();
}
