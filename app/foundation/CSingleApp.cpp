#include "CSingleApp.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only a process of our own user counts as our instance: another local user
// could otherwise hold the name and keep the client from starting, or pose
// as a second start to raise our window.
bool peerIsThisUser(qintptr descriptor)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return descriptor >= 0
           && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
           && cred.uid == ::geteuid();
}

} // namespace

CSingleApp::CSingleApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const QString name = serverName(applicationFilePath());
    {
        QLocalSocket socket;
        socket.connectToServer(name, QIODevice::ReadWrite);
        if (socket.waitForConnected(500)) {
            if (peerIsThisUser(socket.socketDescriptor())) {
                isRunning = true;
                return;
            }
            qWarning().noquote() << "the instance socket" << name << "belongs to another user; starting anyway";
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
    // The runtime folder is the user's own (mode 0700; without
    // XDG_RUNTIME_DIR a private one in the temporary folder). Only when none
    // can be had does the socket go to the shared temporary folder, where the
    // peer check keeps another user's socket from counting.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + "/" + name;
    return name;
}

void CSingleApp::newLocalSocketConnection()
{
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    const bool ours = peerIsThisUser(socket->socketDescriptor());
    delete socket;
    if (!ours || !activationWindow)
        return;
    QRect desktop;
    if (QScreen* screen = primaryScreen())
        desktop = screen->geometry();
    activationWindow->move((desktop.width() - activationWindow->width()) / 2,
                           (desktop.height() - activationWindow->height()) / 2);
    activationWindow->activateWindow();
    activationWindow->showNormal();
}
