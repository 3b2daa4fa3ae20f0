// Fixture of the local-files tests: the English texts, a home folder of the
// test's own with its picture and video folders, the toast service, record
// files made by the record tool, and the toasts shown.
#pragma once

#include <CXmlLanguage.h>
#include <ChildProgram.h>
#include <FrameSource.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <Widget_Popup.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Gives each test a throwaway home folder and points the process-wide HOME, program name, settings
// path and file folders into it. The static helpers need no instance: they make and read files
// through child programs or QFile, and find toasts by scanning the application's top-level
// widgets, so those two need a QApplication.
class LocalFilesTestEnv
{
public:
    explicit LocalFilesTestEnv(bool withLocator = true)
    {
        qputenv("HOME", m_home.path().toUtf8());
        *GlobalArg::programName() = QStringLiteral("tqcms");
        *GlobalArg::settingConfigPath() = m_home.filePath(QStringLiteral("tqcms.ini"));
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        TQAppSettings* s = TQAppSettings::instance();
        s->filePicture.setValue(m_home.filePath(QStringLiteral("picture")));
        s->fileVideo.setValue(m_home.filePath(QStringLiteral("video")));
        QDir().mkpath(picture());
        QDir().mkpath(video());
        // Passing false leaves the locator null, for a test that does without its services or sets
        // them up itself.
        if (withLocator) {
            m_locator = std::make_unique<Model_ServiceLocator>();
            m_locator->init();
        }
    }

    QString home() const { return m_home.path(); }
    QString picture() const { return m_home.filePath(QStringLiteral("picture")); }
    QString video() const { return m_home.filePath(QStringLiteral("video")); }

    // A record file of the clip's frames (a fixture's name, or a path); the
    // path's suffix chooses the format.
    static bool writeRecord(const QString& path, const std::string& clip = "h264_cif.264", int frames = 0)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A clip starting with a slash is used as a path, and another name is looked up among the
        // fixtures. The clip must not be empty, because front() needs a character.
        std::vector<std::string> args{"write", clip.front() == '/' ? clip : tqtest::FixturePath(clip),
                                      path.toStdString()};
        // Zero or less passes no limit to the tool; 25 appends "--frames" and "25".
        if (frames > 0) {
            args.push_back("--frames");
            args.push_back(std::to_string(frames));
        }
        const auto run = tqtest::RunProgram(
            (qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/tqrecord_tool")).toStdString(), args);
        return run.finished && run.exitCode == 0 && QFile::exists(path);
    }

    // The per-picture MD5s of a file's video as ffmpeg decodes it.
    static std::vector<std::string> decodedPictures(const QString& file)
    {
        // The list is written beside the input, so a.mp4 gives a.mp4.framemd5, and -y replaces one
        // left by an earlier call.
        const QString out = file + QStringLiteral(".framemd5");
        const auto run = tqtest::RunProgram("ffmpeg", {"-v", "error", "-nostdin", "-y", "-threads", "1", "-i",
                                                       file.toStdString(), "-map", "0:v", "-pix_fmt", "yuv420p",
                                                       "-f", "framemd5", out.toStdString()});
        // A failed decode gives an empty list, so two failures compare equal; check for pictures
        // before comparing files.
        if (!run.finished || run.exitCode != 0)
            return {};
        return tqtest::ReadFrameMd5(out.toStdString());
    }

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // A file that can't be opened and an empty file both give an empty array.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList toasts()
    {
        QStringList texts;
        // Visibility isn't checked, so a hidden popup that still exists is listed too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<Widget_Popup*>(w))
                texts << popup->text();
        return texts;
    }

    static void closeToasts()
    {
        // The loop walks a returned copy of the widget list, so deleting inside it is possible,
        // and toasts() no longer finds these popups straight afterwards.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Widget_Popup*>(w))
                delete w;
    }

private:
    // Declared before the locator so that it is destroyed after it: the folder still exists while
    // the services shut down.
    QTemporaryDir m_home;
    std::unique_ptr<Model_ServiceLocator> m_locator;
};
