// The device-side tests of the configuration dialog's pages: the pages' test
// buttons, the answers the pages report with TestAnswerEvent, and stopping
// what still runs when the dialog closes. Every test is driven alike; what
// the status line says of each is its role's script.
//
// The dialog owns the driver; the driver reaches the pages and the status
// line through the dialog's PageHost.
#pragma once

#include <QObject>

class PageHost;
class ParamDlg;
class RemoteTestRole;

class RemoteTestDriver : public QObject
{
    Q_OBJECT
public:
    RemoteTestDriver(PageHost& host, int pageCount, QObject* parent);

    // Connects the test buttons of a page just made.
    void connectTests(ParamDlg* made);
    // The answers that came for the page shown, in the page's order.
    void showAnswers();
    // Stops every test still running, each once, so that no late answer
    // goes to a page about to be destroyed.
    void stopAll();

private:
    // Announces a test, starts it and says what came of the start, as the
    // role's script words it.
    void start(RemoteTestRole* role);

    PageHost& m_host;
    const int m_pageCount;
};
