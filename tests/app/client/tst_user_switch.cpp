// A change of the logged-in user, from the super user to a user without a
// right, as a table over the rights: every page whose data that right
// guards shows none of it afterwards, before the new user can look at it,
// and keeps what the new user may see.
//
// The users, devices, groups and rights are those of the user page tests:
// "admin" may view and play back D1-1 but no channel of D2 and reads the
// logs; "oper" may play back D1-1 and may not read the logs. (Local
// playback forgets every window at any change of user: its own tests.)
#include "UserRightsEnv.h"

#include <DeviceTestSupport.h>

#include <DevLiveViews.h>
#include <PlaybackRecord.h>
#include <ShellUserSwitch.h>
#include <TQDevHubServices.h>
#include <TQLogUserSource.h>
#include <TQLogsModel.h>
#include <Widget_Log.h>
#include <Widget_Playback.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>
#include <Widget_ConfirmBox.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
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

// The live walls as the hub sees them: which channels it stopped.
struct StoppedTiles : DevLiveViews
{
    QList<TQGroupChannel*> stopped;
    void stopChannelPreview(TQGroupChannel* channel) override { stopped << channel; }
};

// Answers the question the switch asks, once it is shown.
void answerTheQuestion(bool yes, bool* asked)
{
    QTimer::singleShot(0, [yes, asked] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = modal ? modal->findChild<Widget_ConfirmBox*>() : nullptr;
        if (!box) {
            answerTheQuestion(yes, asked);
            return;
        }
        *asked = true;
        (yes ? box->yesButton() : box->cancelButton())->click();
    });
}

} // namespace

class TstUserSwitch : public QObject
{
    Q_OBJECT

private slots:
    void pagesOfAMissingRightShowNothing_data();
    void pagesOfAMissingRightShowNothing();
    void liveViewOfThePreviousUserCloses_data();
    void liveViewOfThePreviousUserCloses();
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

void TstUserSwitch::liveViewOfThePreviousUserCloses_data()
{
    QTest::addColumn<bool>("agreed"); // to close what is open
    QTest::newRow("agreed, the channels close and the new user is in") << true;
    QTest::newRow("declined, the previous user stays and nothing closes") << false;
}

void TstUserSwitch::liveViewOfThePreviousUserCloses()
{
    QFETCH(bool, agreed);
    // The device message hub, which knows what is open, as the program makes it.
    TQDevHubServices hubServices;
    TQSeamPart<LocatorServices> hubPart(&hubServices);
    UserRightsEnv env;
    FakeDeviceAdapter devices;
    TQSeamPart<TQDeviceAdapter> devicesPart(&devices);
    ShellUserSwitch shell;
    TQSeamPart<TQUserSwitchHooks> shellPart(&shell);
    StoppedTiles walls;
    TQSeamPart<DevLiveViews> wallsPart(&walls);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    // The super user watches D2-1, which the administrator may not view.
    TQGroupChannel* watched = channelNamed(QStringLiteral("D2-1"));
    QVERIFY(watched);
    watched->setPreviewStatus(TQGroupChannel::OpenOnline, false);

    bool asked = false;
    answerTheQuestion(agreed, &asked);
    // Logged in as an operator does it, by the password.
    QCOMPARE(UserRightsEnv::users()->login(QStringLiteral("admin"), QStringLiteral("admin-pass")), agreed);
    QVERIFY(asked);
    QCOMPARE(Model_ServiceLocator::getCurUser()->Name, agreed ? QStringLiteral("admin") : QStringLiteral("super"));
    if (agreed)
        QVERIFY(walls.stopped.contains(watched));
    else
        QVERIFY(walls.stopped.isEmpty());
}

QTEST_MAIN(TstUserSwitch)
#include "tst_user_switch.moc"
