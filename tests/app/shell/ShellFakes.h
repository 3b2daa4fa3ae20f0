// Fakes for the main window's tests: the alarm list over a table of the
// test's own, and a picture viewer and a video player that note what they
// are asked to show.
#pragma once

#include <ShellAlarmList.h>
#include <ShellDialogs.h>
#include <Widget_DialogBase.h>
#include <Widget_Popup.h>

#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>

// An alarm of the fake list; the shell sees it only as an opaque pointer.
struct FakeAlarm
{
    QDateTime time;
    QString snapshotPath;
    QString recordPath;
};

class FakeAlarmList : public ShellAlarmList
{
public:
    FakeAlarmList() { model.setColumnCount(8); }

    QAbstractItemModel* alarmModel() override { return &model; }
    void clearList() override
    {
        ++cleared;
        model.removeRows(0, model.rowCount());
    }
    void setShowAlarmType(const QVector<int>& types) override { shown << types; }
    void countAlarm(QWidget*, Model_Alarm* alarm) override { counted << as(alarm); }
    QString snapshotPath(const Model_Alarm* alarm) override { return as(alarm)->snapshotPath; }
    void setSnapshotPath(Model_Alarm* alarm, const QString& path) override { as(alarm)->snapshotPath = path; }
    QString recordPath(const Model_Alarm* alarm) override { return as(alarm)->recordPath; }
    QDateTime alarmTime(const Model_Alarm* alarm) override { return as(alarm)->time; }

    // Enters an alarm at the top, as the alarm list does.
    void insert(FakeAlarm* alarm)
    {
        QList<QStandardItem*> row;
        for (int c = 0; c < 8; ++c)
            row << new QStandardItem(QString("cell %1").arg(c));
        row[0]->setData(QVariant::fromValue(static_cast<void*>(alarm)), Qt::UserRole + 1);
        model.insertRow(0, row);
    }

    static FakeAlarm* as(const Model_Alarm* alarm)
    {
        return reinterpret_cast<FakeAlarm*>(const_cast<Model_Alarm*>(alarm));
    }

    QStandardItemModel model;
    int cleared = 0;
    QList<QVector<int>> shown;
    QList<FakeAlarm*> counted;
};

class FakeViewer : public Widget_DialogBase, public LocalPictureViewer
{
public:
    FakeViewer() : Widget_DialogBase(nullptr) { resize(200, 100); }
    void openNewPicture(const QString& path) override { opened << path; }
    QStringList opened;
};

class FakePlayer : public Widget_DialogBase, public LocalVideoPlayer
{
public:
    FakePlayer() : Widget_DialogBase(nullptr) { resize(200, 100); }
    void setFileName(const QString& file, quint64 time) override { loaded << qMakePair(file, time); }
    void closeRsp() override { ++stops; }
    QList<QPair<QString, quint64>> loaded;
    int stops = 0;
};

class FakeViewers : public ShellDialogs
{
public:
    bool offersPictureViewer() const override { return true; }
    Widget_DialogBase* makePictureViewer() override
    {
        auto* viewer = new FakeViewer;
        viewers << viewer;
        return viewer;
    }
    bool offersVideoPlayer() const override { return true; }
    Widget_DialogBase* makeVideoPlayer() override
    {
        player = new FakePlayer;
        return player;
    }

    QList<QPointer<FakeViewer>> viewers;
    QPointer<FakePlayer> player;
};

// The texts of the toasts on screen, and closing them all.
inline QStringList toastTexts()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<Widget_Popup*>(w); toast && toast->isVisible())
            out << toast->text();
    out.sort();
    return out;
}

inline void closeToasts()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Widget_Popup*>(w))
            delete w;
}
