// The application object with the single-instance guard: while constructed it
// looks for a running instance through a local socket named after the
// executable file and the user; a second start tells the first one and ends.
#pragma once

#include <QApplication>

class QLocalServer;

class CSingleApp : public QApplication
{
    Q_OBJECT
public:
    CSingleApp(int& argc, char** argv);
    ~CSingleApp() override;

    // The local socket name of this executable for this user.
    static QString serverName(const QString& applicationFilePath);

    // Another instance answered; the start-up ends at once.
    bool isRunning = false;
    // Brought to the front when a second instance starts; null until the
    // start-up has built the main window.
    QWidget* activationWindow = nullptr;

private slots:
    void newLocalSocketConnection();

private:
    QLocalServer* m_server = nullptr;
};
