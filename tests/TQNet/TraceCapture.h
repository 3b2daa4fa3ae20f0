// Sends the network library's trace to a file in a folder of its own, with
// the named categories switched on, and reads back what was written.
#pragma once

#include "TQNetLog.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class TraceCapture {
public:
    // categories as the trace names them ("NetErr", "ConnStatus", ...).
    explicit TraceCapture(const QStringList& categories)
    {
        QByteArray settings = "[TQNetLogConig]\n";
        for (const QString& c : categories)
            settings += "gEnable" + c.toUtf8() + "=true\n";
        settings += "log_path=" + LogPath().toUtf8() + "\n";
        const QString ini = m_dir.filePath("trace.ini");
        QFile f(ini);
        m_ok = m_dir.isValid() && f.open(QIODevice::WriteOnly) && f.write(settings) == settings.size();
        f.close();
        m_ok = m_ok && tqnet::TQNetLog::Configure(ini.toStdString());
    }
    ~TraceCapture() { tqnet::TQNetLog::Close(); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool ok() const { return m_ok; }

    // Closes the trace (every category off again) and returns its records.
    QByteArray Finish()
    {
        tqnet::TQNetLog::Close();
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString LogPath() const { return m_dir.filePath("trace.log"); }

    QTemporaryDir m_dir;
    bool m_ok = false;
};
