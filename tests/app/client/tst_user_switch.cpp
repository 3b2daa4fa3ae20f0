// A change of the logged-in user, from the super user to a user without a
// right, as a table over the rights: every page whose data that right
// guards shows none of it afterwards, before the new user can look at it,
// and keeps what the new user may see.
//
// The users, devices, groups and rights are those of the user page tests:
// "admin" may play back D1-1 but no channel of D2 and reads the logs;
// "oper" may play back D1-1 and may not read the logs.
#include "UserRightsEnv.h"

#include <DeviceTestSupport.h>

#include <PlaybackRecord.h>
#include <TQLogUserSource.h>
#include <TQLogsModel.h>
#include <Widget_Log.h>
#include <Widget_Playback.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>

#include <QtTest>

namespace {

TQGroupChannel* channelNamed(const QString& name)
{
    for (TQGroup* g : Model_ServiceLocator::getGroups()->toList())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->Name == name)
                    return c;
    return nullptr;
}

// One recording of the day on a window's ruler, as a search leaves it.
void findRecording(Widget_Playback& page, int window, TQGroupChannel* channel, QDate* day)
{
    RecordDetailRsp item{};
    item.size = sizeof item;
    item.start = PlaybackRecord::dayTime(*day, 8, 0, 0);
    item.end = PlaybackRecord::dayTime(*day, 9, 0, 0);
    item.info = 1;
    page.windows()[window]->setChannel(channel);
    page.windows()[window]->setDate(day);
    page.ruler()->AddWndRecTime(window, PlaybackRecord::fromSearchItem(item));
    page.windows()[window]->showVideoCtrlBar(true);
}

} // namespace

class TstUserSwitch : public QObject
{
    Q_OBJECT

private slots:
    void pagesOfAMissingRightShowNothing_data();
    void pagesOfAMissingRightShowNothing();
};

void TstUserSwitch::pagesOfAMissingRightShowNothing_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("user"); // who lacks it
    QTest::newRow("log right: the log page's rows") << "log" << "oper";
    QTest::newRow("a channel's playback right: its playback window") << "playback" << "admin";
}

void TstUserSwitch::pagesOfAMissingRightShowNothing()
{
    QFETCH(QString, right);
    QFETCH(QString, user);
    UserRightsEnv env;
    FakeDeviceAdapter devices;
    TQSeamPart<TQDeviceAdapter> devicesPart(&devices);
    // The logs read the logged-in user as the program's start-up has them.
    TQLogUserSource logUser;
    TQSeamPart<TQLogCurrentUser::Source> logUserPart(&logUser);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));

    if (right == "log") {
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content) "
                                        "VALUES(?, '2026-03-10 08:00:00', 1, '1')"),
                         {env.superId}));
        Widget_Log page;
        page.logsModel()->getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0,
                                  QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                  QDateTime(QDate(2099, 1, 1), QTime(0, 0)), LogMainSystem);
        QVERIFY(page.logsModel()->rowCount() > 0);
        QVERIFY(UserRightsEnv::login(user));
        QCOMPARE(page.logsModel()->rowCount(), 0);
        return;
    }

    QDate day(2026, 3, 4);
    Widget_Playback page(nullptr, 4);
    TQGroupChannel* refused = channelNamed(QStringLiteral("D2-1"));
    TQGroupChannel* allowed = channelNamed(QStringLiteral("D1-1"));
    QVERIFY(refused && allowed);
    findRecording(page, 0, refused, &day);
    findRecording(page, 1, allowed, &day);
    QVERIFY(UserRightsEnv::login(user));
    QCOMPARE(page.windows()[0]->getChannel(), nullptr);
    QCOMPARE(page.ruler()->GetWndRecFileNum(0), 0);
    // What the new user may play back stays.
    QCOMPARE(page.windows()[1]->getChannel(), allowed);
    QCOMPARE(page.ruler()->GetWndRecFileNum(1), 1);
}

QTEST_MAIN(TstUserSwitch)
#include "tst_user_switch.moc"
