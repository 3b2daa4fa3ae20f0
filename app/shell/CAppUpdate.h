// The client's self-update worker: on a thread of its own it fetches the
// update server's descriptor by FTP, compares its version with the
// program's, and after the operator's yes downloads the installer into a
// private folder, checks its size and digest, and hands its path over.
//
// A libcurl easy handle does the FTP. It blocks the thread while it works,
// so the operator's Cancel reaches a running transfer through cancel(), an
// atomic flag that the transfer's progress call reads.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QByteArray;
class QIODevice;
class QTemporaryDir;

class CAppUpdate : public QObject
{
    Q_OBJECT
public:
    // The process's worker, made on the first call.
    static CAppUpdate* GetInstance();
    explicit CAppUpdate(QObject* parent = nullptr);
    ~CAppUpdate() override;

    void SetUpdateInfo(const QString& host, const QString& user, const QString& password,
                       const QString& programVersion, const QString& localCfgPath, unsigned short port);
    // Reads the descriptor at path into the worker; false when there is no
    // such file.
    bool GetLocalCfgInfo(const QString& path);
    static bool NeedUpdate(const QString& local, const QString& server);

    // Any thread: the operator gave up. A transfer under way ends at its
    // next progress call; nothing is downloaded after.
    void cancel() { m_cancelled = true; }

    // The running transfer's progress, on the worker's thread; non-zero
    // stops the transfer.
    int onProgress(qint64 done);

public slots:
    void StartUpdate();
    void updateOrNotResponse(bool update);

signals:
    // -1: a newer installer is there, ask the operator; 0 to 100: how far
    // the installer's download has come.
    void updateCommandRequest(int nMsg);
    // The path of the verified installer.
    void downloadAppFinishRequest(QString strAppName);
    void compareVersionRequest();

private slots:
    void compareVersionResponse();

private:
    enum Step { Connecting, Listing, Getting };

    // Fetches url into target; the file is gone again when that fails.
    bool DownLoadFile(const QString& url, const QString& target, bool isDescriptor);
    bool transfer(const QString& url, QIODevice* sink, const char* command, Step step);
    bool installerVerified(const QString& path) const;
    // Ends the FTP session and removes what was being written.
    void stop();

    QString m_host;
    QString m_user;
    QString m_password;
    QString m_programVersion;
    QString m_localCfgPath;
    unsigned short m_port = 21;
    QString m_appFileName;
    QString m_iniFileName;
    QString m_serverPath;
    QString m_version;
    QString m_appSha256;
    int m_lastPercent = 0;
    qint64 m_installerSize = -1;
    QString m_file; // being written, empty when none
    std::unique_ptr<QTemporaryDir> m_dir;
    void* m_curl = nullptr;
    std::atomic<bool> m_cancelled{false};
    bool m_reportProgress = false; // the installer is coming, not the descriptor
};
