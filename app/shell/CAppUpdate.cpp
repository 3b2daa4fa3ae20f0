/*
 * Runs the self-update over FTP in three steps: StartUpdate fetches the descriptor,
 * compareVersionResponse compares the versions and asks the operator, and updateOrNotResponse
 * fetches and checks the installer. State carries from step to step in the curl handle, the
 * temporary folder m_dir and m_file, the path of a file still to be cleaned up. SetUpdateInfo has
 * to come before StartUpdate. Once a transfer has begun, the end goes through stop, which releases
 * all three; after success the installer and its folder are left for the receiver of
 * downloadAppFinishRequest.
 */
#include "CAppUpdate.h"

#include "AppUpdateRules.h"
#include "CurlLibrary.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>


// Warnings and above by default, so the debug messages below appear only when a logging rule turns
// on this category's debug level.
Q_LOGGING_CATEGORY(lcUpdate, "tq.update", QtWarningMsg)

namespace {

const char kDescriptorName[] = "CMSUpdateCfg.ini";

size_t writeCall(char* data, size_t size, size_t count, void* sink)
{
    auto* device = static_cast<QIODevice*>(sink);
    const qint64 bytes = qint64(size * count);
    // Returning a count other than the one handed in makes curl end the transfer with a write
    // error, so a refused write fails the download instead of leaving a short file that counts as
    // complete.
    return device->write(data, bytes) == bytes ? size * count : 0;
}

int progressCall(void* worker, curl_off_t, curl_off_t done, curl_off_t, curl_off_t)
{
    return static_cast<CAppUpdate*>(worker)->onProgress(qint64(done));
}

// How a failed transfer shows in the debug output: by what went wrong.
const char* failurePrefix(CURLcode code, bool listing)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
        return "Connect error:";
    case CURLE_LOGIN_DENIED:
        return "Login error:";
    case CURLE_REMOTE_ACCESS_DENIED:
        return "cd error:";
    default:
        return listing ? "list error:" : "GetFile error:";
    }
}

} // namespace

CAppUpdate* CAppUpdate::GetInstance()
{
    static QPointer<CAppUpdate> instance;
    // QPointer turns null when the object is deleted, so the next call creates a new instance
    // instead of returning a dangling pointer.
    if (!instance)
        instance = new CAppUpdate;
    return instance;
}

CAppUpdate::CAppUpdate(QObject* parent)
    : QObject(parent)
{
    connect(this, &CAppUpdate::compareVersionRequest, this, &CAppUpdate::compareVersionResponse);
}

CAppUpdate::~CAppUpdate()
{
    stop();
}

void CAppUpdate::SetUpdateInfo(const QString& host, const QString& user, const QString& password,
                               const QString& programVersion, const QString& localCfgPath, unsigned short port)
{
    m_host = host;
    m_user = user;
    m_password = password;
    m_programVersion = programVersion;
    m_localCfgPath = localCfgPath;
    m_port = port;
}

// Called for the local file and then for the downloaded descriptor, which overwrites the same
// members; that is how m_version and m_appFileName come to hold the server's values. A missing key
// gives its default, and a missing app_sha256 gives an empty digest, which installerVerified
// refuses.
bool CAppUpdate::GetLocalCfgInfo(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    const QSettings ini(path, QSettings::IniFormat);
    m_appFileName = ini.value(QStringLiteral("Version_Info/app_file_name"), QStringLiteral("CMS-K7.exe")).toString();
    m_iniFileName = ini.value(QStringLiteral("Version_Info/ini_file_name"), QString::fromLatin1(kDescriptorName)).toString();
    m_serverPath = ini.value(QStringLiteral("Version_Info/server_path"), QStringLiteral("CMS-K7")).toString();
    m_version = ini.value(QStringLiteral("Version_Info/version"), QStringLiteral("1.0.0")).toString();
    m_appSha256 = ini.value(QStringLiteral("Version_Info/app_sha256")).toString().trimmed().toLower();
    return true;
}

bool CAppUpdate::NeedUpdate(const QString& local, const QString& server)
{
    return AppUpdateRules::needUpdate(local, server);
}

void CAppUpdate::StartUpdate()
{
    if (!GetLocalCfgInfo(m_localCfgPath))
        return;
    const QString name = AppUpdateRules::safeFileName(m_iniFileName);
    const QString url = AppUpdateRules::ftpUrl(m_host, m_port, m_serverPath, name);
    if (name.isEmpty() || url.isEmpty()) {
        qCDebug(lcUpdate) << "GetFile error: no usable descriptor name or folder";
        return;
    }
    // Ours alone (0700) and named by chance, so nobody else's file is
    // written or handed over.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tq-update-XXXXXX"));
    if (!m_dir->isValid()) {
        m_dir.reset();
        return;
    }
    // On success m_file holds the descriptor's path, which compareVersionResponse takes over.
    if (DownLoadFile(url, m_dir->filePath(name), true))
        emit compareVersionRequest();
    else
        stop();
}

void CAppUpdate::compareVersionResponse()
{
    const QString descriptor = m_file;
    m_file.clear();
    GetLocalCfgInfo(descriptor);
    QFile::remove(descriptor);
    qCDebug(lcUpdate) << "LocalVersion:" << m_programVersion;
    qCDebug(lcUpdate) << "ServerVersion:" << m_version;
    if (NeedUpdate(m_programVersion, m_version)) {
        // The session stays open while the operator answers.
        emit updateCommandRequest(-1);
        return;
    }
    qCDebug(lcUpdate) << "No need update";
    stop();
}

void CAppUpdate::updateOrNotResponse(bool update)
{
    if (!update || m_cancelled) {
        qCDebug(lcUpdate) << "No need update";
        stop();
        return;
    }
    qCDebug(lcUpdate) << "Need update";
    const QString name = AppUpdateRules::safeFileName(m_appFileName);
    const QString folder = AppUpdateRules::ftpUrl(m_host, m_port, m_serverPath, QString());
    // m_dir is null once stop has run, so an answer that comes after the session ended downloads
    // nothing.
    if (name.isEmpty() || folder.isEmpty() || !m_dir) {
        qCDebug(lcUpdate) << "GetFile error: no usable installer name or folder";
        stop();
        return;
    }

    // The listing gives the installer's size for the progress and the check;
    // a server without MLSD gives none, and the download goes on without.
    QByteArray listing;
    QBuffer buffer(&listing);
    buffer.open(QIODevice::WriteOnly);
    if (transfer(folder, &buffer, "MLSD", Listing))
        m_installerSize = AppUpdateRules::mlsdSize(listing, name);
    // A failed listing is tolerated, but a cancel makes transfer fail in the same way, so it is
    // told apart here.
    if (m_cancelled) {
        stop();
        return;
    }

    const QString target = m_dir->filePath(name);
    if (!DownLoadFile(folder + QString::fromLatin1(QUrl::toPercentEncoding(name)), target, false)) {
        stop();
        return;
    }
    // Takes the finished installer out of stop's care; from here on a failed check has to remove
    // it explicitly.
    m_file.clear();
    if (!installerVerified(target) || m_cancelled) {
        QFile::remove(target);
        stop();
        return;
    }
    // The installer stays for the hand-over, and its folder with it.
    m_dir->setAutoRemove(false);
    m_dir.reset();
    stop();
    emit downloadAppFinishRequest(target);
}

bool CAppUpdate::DownLoadFile(const QString& url, const QString& target, bool isDescriptor)
{
    if (!m_file.isEmpty()) {
        QFile::remove(m_file);
        m_file.clear();
    }
    QFile file(target);
    qCDebug(lcUpdate) << "DesFile" << target;
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set once the file is open, so that stop or the next download removes it unless the path is
    // cleared first.
    m_file = target;
    qCDebug(lcUpdate) << "SrcFile" << url;
    m_reportProgress = !isDescriptor;
    const bool ok = transfer(url, &file, nullptr, Getting);
    m_reportProgress = false;
    // Closing writes out buffered bytes before installerVerified or QSettings opens the file by
    // its path.
    file.close();
    if (!ok) {
        QFile::remove(target);
        m_file.clear();
    }
    return ok;
}

bool CAppUpdate::transfer(const QString& url, QIODevice* sink, const char* command, Step step)
{
    if (m_cancelled)
        return false;
    // Opened on the worker's thread at its first transfer.
    const CurlLibrary* lib = CurlLibrary::get();
    if (!lib)
        return false;
    // Kept until stop, so the descriptor, the listing and the installer share one handle.
    if (!m_curl)
        m_curl = lib->curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!curl)
        return false;
    // Curl writes into this local array during the transfer, so the handle, which outlives it, is
    // given a null buffer after the transfer.
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    // Same handle every time: its cached connection keeps the session.
    lib->curl_easy_reset(curl);
    const auto set = lib->curl_easy_setopt;
    // Each option takes the type its kind says: a pointer, a long, a
    // function; the library reads the variadic argument as that type.
    set(curl, CURLOPT_URL, address.constData());
    set(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // The account goes only here, never into an address or the log.
    set(curl, CURLOPT_USERNAME, user.constData());
    set(curl, CURLOPT_PASSWORD, password.constData());
    set(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    set(curl, CURLOPT_WRITEFUNCTION, writeCall);
    set(curl, CURLOPT_WRITEDATA, sink);
    set(curl, CURLOPT_NOPROGRESS, 0L);
    set(curl, CURLOPT_XFERINFOFUNCTION, progressCall);
    set(curl, CURLOPT_XFERINFODATA, this);
    set(curl, CURLOPT_ERRORBUFFER, error);
    // A dead server ends as a failed command instead of a wait for ever.
    set(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    set(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    set(curl, CURLOPT_NOSIGNAL, 1L);
    // The reset above dropped the command of the call before, so a download after an MLSD listing
    // goes back to curl's normal file retrieval.
    if (command)
        set(curl, CURLOPT_CUSTOMREQUEST, command);
    // Blocks until the transfer ends; writeCall and progressCall run inside it, on this thread.
    const CURLcode code = lib->curl_easy_perform(curl);
    set(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    if (code == CURLE_OK)
        return true;
    qCDebug(lcUpdate).noquote() << failurePrefix(code, step == Listing)
                                << (error[0] ? QString::fromUtf8(error)
                                             : QString::fromUtf8(lib->curl_easy_strerror(code)));
    return false;
}

bool CAppUpdate::installerVerified(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (m_installerSize >= 0 && file.size() != m_installerSize) {
        qCDebug(lcUpdate) << "GetFile error: size" << file.size() << "where the listing says" << m_installerSize;
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // toHex gives lower-case digits and m_appSha256 was lowered when it was read, so a plain
    // comparison works. An empty expected digest fails too.
    if (m_appSha256.isEmpty() || !hash.addData(&file) || hash.result().toHex() != m_appSha256.toLatin1()) {
        qCDebug(lcUpdate) << "GetFile error: the installer's digest does not match";
        return false;
    }
    return true;
}

// Each resource is cleared after its release, so a second call, such as the destructor's, finds
// nothing left to do. Resetting m_dir deletes the temporary folder unless auto-remove was turned
// off.
void CAppUpdate::stop()
{
    if (m_curl) {
        // A handle exists only once the library was opened.
        CurlLibrary::get()->curl_easy_cleanup(static_cast<CURL*>(m_curl));
        m_curl = nullptr;
    }
    if (!m_file.isEmpty()) {
        QFile::remove(m_file);
        m_file.clear();
    }
    m_dir.reset();
}

int CAppUpdate::onProgress(qint64 done)
{
    // A non-zero result makes curl abort the transfer, which then fails like any other error.
    if (m_cancelled)
        return 1;
    if (!m_reportProgress)
        return 0;
    const int percent = AppUpdateRules::percentOf(done, m_installerSize);
    // Curl calls this often, so a percentage is sent when it changes. An unknown size gives -1 and
    // is held back, since updateCommandRequest(-1) is the question to the operator.
    if (percent >= 0 && percent != m_lastPercent) {
        m_lastPercent = percent;
        emit updateCommandRequest(percent);
    }
    return 0;
}
