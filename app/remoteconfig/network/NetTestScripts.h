// What the network pages' tests (e-mail, DDNS and its ID, FTP, cloud
// activation, cloud e-mail, the cloud upgrade check) say on the dialog's
// status line: the words around each start, and each answer as the device's
// facts read it. The tables from a result code to a text are pure functions
// of the code.
#pragma once

#include <RemoteTestRole.h>

#include <QUrl>

namespace NetTestScripts {

// The text of an e-mail or cloud e-mail answer from a device that reports by
// code (the login reply's test-result-codes bit).
int mailText(int code);
// The text of a DDNS test's answer.
int ddnsText(int code);
// In the edition whose DDNS Save waits for a test: the answer's text, and
// whether the Save goes on (0 and codes outside 1 to 8).
struct DdnsSaving
{
    int text;
    bool save;
};
DdnsSaving ddnsSavingText(int code);
// The text of a cloud activation's answer, its code a signed byte.
int cloudActivateText(qint8 code);
// The text of a recorder's FTP answer; 0 for a code without one, which
// shows the device's own words.
int ftpText(int code, bool recorder);
// The address an activation answer carries, where the operator authorises
// the storage. It comes from the device: only a web address goes to the
// desktop's opener, never a file or a program's scheme (empty then).
QUrl authorisationAddress(const QString& text);

RemoteTestScript emailTest();
// Cancel on the e-mail page asks the device nothing and says nothing.
RemoteTestScript emailCancel();
// The test button takes nothing until the answer; in the edition whose
// Save waits for a test, an answer that allows it saves the page.
RemoteTestScript ddnsTest();
RemoteTestScript ddnsGetId();
RemoteTestScript ftpTest();
// Its answer also carries the upgrade check's: that one shows nothing here,
// the page shows its own messages.
RemoteTestScript cloudActivation();
RemoteTestScript cloudEmailTest();
RemoteTestScript cloudUpgradeCheck();

} // namespace NetTestScripts
