#include "CSingleApp.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

CSingleApp::CSingleApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const QString name = serverName(applicationFilePath());
    {
        QLocalSocket socket;
        socket.connectToServer(name, QIODevice::ReadWrite);
        if (socket.waitForConnected(500)) {
            isRunning = true;
            return;
        }
    }

    m_server = new QLocalServer(this);
    // Only this user may connect: another user's process must not be able to
    // raise our window or pose as our instance.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleApp::newLocalSocketConnection);
    if (!m_server->listen(name) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // A socket file left by an instance that was killed: nobody answered
        // on it above, so it is stale.
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
}

CSingleApp::~CSingleApp()
{
    delete m_server;
}

QString CSingleApp::serverName(const QString& applicationFilePath)
{
    const QString file = applicationFilePath.mid(applicationFilePath.lastIndexOf('/') + 1);
    const QString name = file + "-" + QString::number(getuid());
    // The runtime folder is the user's own (mode 0700); without one the
    // socket goes to the temporary folder, still named per user.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + "/" + name;
    return name;
}

void CSingleApp::newLocalSocketConnection()
{
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    delete socket;
    if (!activationWindow)
        return;
    QRect desktop;
    if (QScreen* screen = primaryScreen())
        desktop = screen->geometry();
    activationWindow->move((desktop.width() - activationWindow->width()) / 2,
                           (desktop.height() - activationWindow->height()) / 2);
    activationWindow->activateWindow();
    activationWindow->showNormal();
}
