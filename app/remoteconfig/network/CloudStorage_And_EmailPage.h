// The cloud page (page index 19): the cloud storage page, shown first, and
// the cloud e-mail page in one place, swapped by the storage page's e-mail
// button and the e-mail page's return button. Both carry the container's
// index, so their edits mark it. A query reads both; a Save writes the
// storage record, and the e-mail record once the operator has seen it.
// There are no factory records: Default changes nothing.
#pragma once

#include <ParamDlg.h>
#include <RemoteTestRole.h>

class CloudEmailPage;
class CloudStoragePage;

class CloudStorage_And_EmailPage : public ParamDlg, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int Index = 19;

    explicit CloudStorage_And_EmailPage(QWidget* parent);

    void OnInitDlg() override;
    // The dialog drives the page through the start forms; the plain ones
    // have no device exchange to wait for and refuse.
    void startQuery(Done done) override;
    // Neither half reads factory defaults.
    void startQueryDefault(Done done) override { done(PageResult::Done); }
    void startSave(Done done) override;

    // The storage page's, then the e-mail page's.
    QVector<RemoteTestRole*> remoteTests() override;

    CloudStoragePage* storagePage() const { return m_storage; }
    CloudEmailPage* emailPage() const { return m_email; }
    bool emailOpened() const { return m_emailOpened; }

public slots:
    void OnBtnClickedButtonEmailAndReturn();

private:
    CloudStoragePage* m_storage;
    CloudEmailPage* m_email;
    bool m_emailOpened = false;
};
