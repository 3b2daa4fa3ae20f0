// The alarm indicator: which counter an alarm counts on, the resets, and the
// pulse of a counter's overlay.
#include "AlarmWorld.h"

#include <AlarmFlicker.h>
#include <Flicker.h>

#include <QTimer>
#include <QtTest>

// Checks the indicator without a device, a database or an alarm list. Alarms are handed straight
// to AlarmFlicker, clicks go to a single counter, and the pulse is stepped by hand, so no test
// waits for a timer.
class TstAlarmFlicker : public QObject
{
    Q_OBJECT

private slots:
    void countersByKind_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<int>>("counts"); // motion, video loss, alarm input
        // The columns do not follow the type numbers: type 2 counts in the second column and type
        // 1 in the third. Type 3 adds to none, so four alarms give 1, 1, 1.
        QTest::newRow("one of each") << QList<int>{0, 1, 2, 3} << QList<int>{1, 1, 1};
        QTest::newRow("disk counts nowhere") << QList<int>{3, 3} << QList<int>{0, 0, 0};
        QTest::newRow("start and end count two") << QList<int>{0, 0} << QList<int>{2, 0, 0};
        QTest::newRow("video loss") << QList<int>{2, 2, 2} << QList<int>{0, 3, 0};
    }
    void countersByKind()
    {
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, counts);
        AlarmFlicker indicator;
        for (int type : types) {
            // The constructor's kind is only a placeholder; the type set next decides the counter.
            Model_Alarm alarm(nullptr, nullptr, ALARM_DISK);
            alarm.type = ALARM_TYPE(type);
            indicator.doAlarmInserted(&alarm);
        }
        // Must keep the order of the counts column, as both are read by the same index.
        const QList<Flicker*> counters{indicator.motionCounter(), indicator.videoLossCounter(),
                                       indicator.alarmInputCounter()};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(counters.at(i)->count(), counts.at(i));
            // A counter at zero shows an empty text, not "0".
            QCOMPARE(counters.at(i)->text(), counts.at(i) ? QString::number(counts.at(i)) : QString());
        }
        indicator.clearAlarm();
        for (Flicker* f : counters)
            QVERIFY(f->count() == 0 && f->text().isEmpty());
    }

    void aClickResetsOneCounter()
    {
        AlarmFlicker indicator;
        indicator.motionCounter()->add();
        indicator.alarmInputCounter()->add();
        QTest::mouseClick(indicator.motionCounter(), Qt::LeftButton);
        QCOMPARE(indicator.motionCounter()->count(), 0);
        QCOMPARE(indicator.alarmInputCounter()->count(), 1);
        QVERIFY(!indicator.motionCounter()->flashTimer()->isActive());
    }

    // Calls the timeout slot directly, which makes the levels independent of timing.
    void thePulse()
    {
        Flicker f;
        QList<int> levels;
        for (int i = 0; i < 28; ++i) {
            f.doTimerTimeOut();
            levels.append(f.flashLevel());
        }
        QList<int> expected;
        for (int l = 20; l <= 240; l += 20)
            expected.append(l);
        // The step after 240 is capped at 255, so the way down runs 235, 215 and on to 15, and
        // then stops at 0 instead of -5. A full cycle takes 12 + 1 + 12 + 1 = 26 steps.
        expected.append(255);
        for (int l = 235; l >= 15; l -= 20)
            expected.append(l);
        expected << 0 << 20 << 40 << 60;
        // The list holds 29 levels; the cut to 28 drops the 60, so the pulse stands at 40 when
        // reset must bring it to 0.
        QCOMPARE(levels, expected.mid(0, 28));
        f.reset();
        QCOMPARE(f.flashLevel(), 0);
    }
};

QTEST_MAIN(TstAlarmFlicker)
#include "tst_alarm_flicker.moc"
