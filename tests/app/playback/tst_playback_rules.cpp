// The playback rules that decide without a window: the speed ladders of a
// window and of the synchronised group, the speed texts, the controls a
// window's mode enables, key-frame-only fast play, the record types offered
// by edition, the bytes of the record queries, the span clip rule of
// downloads and the meaning of a download's reports.
#include "PlaybackFixtures.h"

#include <DownloadSpan.h>
#include <PlaybackLayout.h>
#include <PlaybackModes.h>
#include <PlaybackRecordTypes.h>
#include <RecordQuery.h>

#include <QtTest>

using namespace playbacktest;

namespace
{
// Reads a 32-bit value stored low byte first, whatever the byte order of the host. Each byte is
// widened before the shift because a byte of 0x80 or more shifted by 24 as a plain int would run
// into the sign bit, and the 0x80000000 masks of monthMask need exactly that. Four readable bytes
// must lie behind the pointer.
uint32_t u32(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }
} // namespace

// Table-driven checks of static rules. Qt Test runs the private slots in the order declared here
// and calls a slot once for each row of the slot named like it with _data. No state is kept in the
// class, so every test builds its own input and can be run alone. The bytes, texts and verdicts
// are compared exactly, so an intended change of a rule needs its row changed too.
class tst_playback_rules : public QObject
{
    Q_OBJECT
private slots:
    void ladders_data();
    void ladders();
    void speedTexts();
    void groupButtons_data();
    void groupButtons();
    void windowButtons_data();
    void windowButtons();
    void keyFrames();
    void recordTypes_data();
    void recordTypes();
    void dayQuery();
    void monthMask_data();
    void monthMask();
    void span_data();
    void span();
    void spanSkipsDownloaded();
    void spanSizesPastFourGigabytes();
    void clipEdges();
    void downloadReports_data();
    void downloadReports();
    void shownPercent();
    void layouts_data();
    void layouts();
    void doubleClicks();
};

void tst_playback_rules::ladders_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("slower");
    QTest::addColumn<int>("faster");
    // Each triple is a mode, the mode one step slower and the mode one step faster. Slower from 1
    // runs 4, 5, 6, 7 and stays at 7; faster from 1 runs 16, 17, 18, 19 and stays at 19. On the
    // way back 7 climbs through 6, 5 and 4 straight to 16, and 16 drops straight to 4, so no step
    // in the table lands on normal play, mode 1.
    const int rows[][3] = {{1, 4, 16}, {3, 4, 16}, {4, 5, 16}, {5, 6, 4}, {6, 7, 5}, {7, 7, 6},
                           {16, 4, 17}, {17, 16, 18}, {18, 17, 19}, {19, 18, 19}};
    // The window and the group must agree on all of these rows. The rows added by hand below hold
    // the modes off the ladder, and the single frame is checked for a window only.
    for (bool group : {false, true})
        for (const auto& r : rows)
            QTest::addRow("%s %d", group ? "group" : "window", r[0]) << group << r[0] << r[1] << r[2];
    QTest::newRow("window single frame") << false << 48 << 4 << 16;
    QTest::newRow("window stopped stays") << false << 2 << 2 << 2;
    QTest::newRow("group stopped stays") << true << 2 << 2 << 2;
    // Mode 20 has a speed text, x 32, but is no rung of the ladder: 19 does not step up to it, and
    // from 20 neither direction moves.
    QTest::newRow("window unknown stays") << false << 20 << 20 << 20;
}

void tst_playback_rules::ladders()
{
    QFETCH(bool, group);
    QFETCH(int, mode);
    QFETCH(int, slower);
    QFETCH(int, faster);
    QCOMPARE(group ? PlaybackModes::groupSlower(mode) : PlaybackModes::windowSlower(mode), slower);
    QCOMPARE(group ? PlaybackModes::groupFaster(mode) : PlaybackModes::windowFaster(mode), faster);
}

void tst_playback_rules::speedTexts()
{
    // Indexed by mode - 1, so mode 4 reads the fourth entry, 1/2, and mode 7 the last, 1/16. The
    // loop's upper bound must not pass the length of this list.
    const QStringList texts = {QString(), QString(), QString(), "1/2", "1/4", "1/8", "1/16"};
    for (int mode = 1; mode <= 7; ++mode)
        QCOMPARE(PlaybackModes::speedText(mode), texts[mode - 1]);
    QCOMPARE(PlaybackModes::speedText(16), QString("x 2"));
    QCOMPARE(PlaybackModes::speedText(19), QString("x 16"));
    QCOMPARE(PlaybackModes::speedText(20), QString("x 32"));
    QCOMPARE(PlaybackModes::speedText(48), QString());
}

void tst_playback_rules::groupButtons_data()
{
    // "none" marks a mode that leaves the buttons as they are.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("enabled"); // play, pause, the rest
    QTest::newRow("playing") << 1 << "-++";
    QTest::newRow("stopped") << 2 << "+--";
    QTest::newRow("paused") << 3 << "+-+";
    QTest::newRow("slowest") << 7 << "+++";
    QTest::newRow("fastest") << 19 << "+++";
    QTest::newRow("single frame") << 48 << "none";
    QTest::newRow("x 32") << 20 << "none";
}

void tst_playback_rules::groupButtons()
{
    QFETCH(int, mode);
    QFETCH(QString, enabled);
    // All flags start false so that a mode reported as unknown can be seen to have written
    // nothing. Each known row expects at least one plus, so a result that was never filled in
    // cannot pass as a known one either.
    PlaybackModes::Buttons on{false, false, false};
    const bool known = PlaybackModes::groupButtons(mode, &on);
    QCOMPARE(known, enabled != QLatin1String("none"));
    if (!known) {
        QVERIFY(!on.play && !on.pause && !on.rest);
        return;
    }
    const auto sign = [](bool b) { return b ? QLatin1Char('+') : QLatin1Char('-'); };
    QCOMPARE(QString() + sign(on.play) + sign(on.pause) + sign(on.rest), enabled);
}

void tst_playback_rules::windowButtons_data()
{
    // "none" marks a mode that leaves the controls as they are; the picture's
    // controls read "=" where they stay as they are.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("synchronised");
    QTest::addColumn<bool>("canPlay");
    QTest::addColumn<QString>("enabled"); // play pause stop fast slow single, the picture's
    QTest::newRow("alone playing") << 1 << false << true << "-+++++ +";
    QTest::newRow("alone stopped with files") << 2 << false << true << "+----- -";
    // Having files matters in the stopped state: it is the one thing that separates this row from
    // the one above, and it switches play alone.
    QTest::newRow("alone stopped without files") << 2 << false << false << "------ -";
    QTest::newRow("alone paused") << 3 << false << true << "+-++++ +";
    QTest::newRow("alone slow") << 5 << false << true << "++++++ +";
    QTest::newRow("alone fast") << 18 << false << true << "++++++ +";
    QTest::newRow("alone single frame") << 48 << false << true << "++++++ +";
    QTest::newRow("alone x 32") << 20 << false << true << "none";
    // Synchronised windows give up all six of their own controls in every known mode, even with
    // canPlay true. Only the picture's controls still follow the mode.
    QTest::newRow("group playing") << 1 << true << true << "------ +";
    QTest::newRow("group slow") << 4 << true << true << "------ +";
    QTest::newRow("group fast") << 19 << true << true << "------ +";
    QTest::newRow("group stopped") << 2 << true << true << "------ -";
    QTest::newRow("group paused") << 3 << true << true << "------ -";
    // The one known mode that gives no verdict on the picture's controls. It differs from minus,
    // which would switch them off.
    QTest::newRow("group single frame") << 48 << true << true << "------ =";
    QTest::newRow("group x 32") << 20 << true << true << "none";
}

void tst_playback_rules::windowButtons()
{
    QFETCH(int, mode);
    QFETCH(bool, synchronised);
    QFETCH(bool, canPlay);
    QFETCH(QString, enabled);
    // The opposite start to groupButtons: everything is true, so each minus expected in a row
    // proves that the rule cleared the flag itself. For the single frame in a group the rule must
    // also empty the picture value given here.
    PlaybackModes::WindowButtons on{true, true, true, true, true, true, true};
    const bool known = PlaybackModes::windowButtons(mode, synchronised, canPlay, &on);
    QCOMPARE(known, enabled != QLatin1String("none"));
    if (!known)
        return;
    const auto sign = [](bool b) { return b ? QLatin1Char('+') : QLatin1Char('-'); };
    QString got;
    for (bool b : {on.play, on.pause, on.stop, on.fast, on.slow, on.single})
        got += sign(b);
    got += QLatin1Char(' ');
    // The picture value is optional and may be read only when set. An unset one means leave the
    // controls alone and is shown as an equals sign, as the rows expect.
    got += on.picture ? sign(*on.picture) : QLatin1Char('=');
    QCOMPARE(got, enabled);
}

void tst_playback_rules::recordTypes_data()
{
    // The edition's flags: brelvane, Qelu or shared, Jorvek, TosVark, starts
    // at the fifth item.
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("initial");
    QTest::newRow("plain") << "-----" << QList<int>{1, 2, -1} << 0;
    QTest::newRow("brelvane") << "+---+" << QList<int>{1, 2, 4, 8, -1} << 4;
    // The next rows fix the precedence when several flags are set: brelvane wins over Qelu and
    // Jorvek, and Qelu wins over Jorvek. The lists are not merged.
    QTest::newRow("brelvane over Qelu and Jorvek") << "+++-+" << QList<int>{1, 2, 4, 8, -1} << 4;
    QTest::newRow("Qelu or shared") << "-+---" << QList<int>{1, 8, 4, 2, -1} << 0;
    QTest::newRow("Qelu over Jorvek") << "-++--" << QList<int>{1, 8, 4, 2, -1} << 0;
    QTest::newRow("Jorvek") << "--+--" << QList<int>{-1, 1, 2, 4, 256} << 0;
    // TosVark extends the plain list at its end instead of replacing it, so the positions of the
    // first three items and the initial index 0 stay valid.
    QTest::newRow("TosVark adds four") << "---+-" << QList<int>{1, 2, -1, 16, 32, 64, 29296} << 0;
    // Mudrek and Foskel start past the end of the plain list: nothing chosen.
    QTest::newRow("Mudrek or Foskel") << "----+" << QList<int>{1, 2, -1} << 4;
}

void tst_playback_rules::recordTypes()
{
    QFETCH(QString, flags);
    QFETCH(QList<int>, types);
    QFETCH(int, initial);
    PlaybackRecordTypes::Edition edition;
    // The flags are read by position, so each row's text must be five characters long in the order
    // given above the columns.
    edition.brelvane = flags[0] == QLatin1Char('+');
    edition.qeluOrShared = flags[1] == QLatin1Char('+');
    edition.jorvek = flags[2] == QLatin1Char('+');
    edition.tosVark = flags[3] == QLatin1Char('+');
    edition.startsAtFifth = flags[4] == QLatin1Char('+');
    QList<int> got;
    for (const PlaybackRecordTypes::Item& item : PlaybackRecordTypes::items(edition))
        got << item.type;
    // Compares order as well as content, because initialIndex is a position in this list. For
    // brelvane index 4 is the fifth item, type -1; for the plain list index 0 is type 1.
    QCOMPARE(got, types);
    QCOMPARE(PlaybackRecordTypes::initialIndex(edition), initial);
}

void tst_playback_rules::keyFrames()
{
    // Capability 0 and unknown capabilities never ask for key frames.
    QCOMPARE(PlaybackModes::keyFrameCommand(0), 0);
    QCOMPARE(PlaybackModes::keyFrameCommand(1), 1);
    QCOMPARE(PlaybackModes::keyFrameCommand(2), 2);
    QCOMPARE(PlaybackModes::keyFrameCommand(3), 0);
    // When switched on, the value is the command times 1000, so command 2 gives 2000. Switched
    // off, or with a capability that has no command, it is 0.
    QCOMPARE(PlaybackModes::keyFrameModeValue(true, 1), 1000);
    QCOMPARE(PlaybackModes::keyFrameModeValue(true, 2), 2000);
    QCOMPARE(PlaybackModes::keyFrameModeValue(false, 2), 0);
    QCOMPARE(PlaybackModes::keyFrameModeValue(true, 3), 0);
}

void tst_playback_rules::dayQuery()
{
    const QTQNetQueryRecordParam p = RecordQuery::day(3, QDate(2026, 3, 4), -1, 1);
    QCOMPARE(p.kind, 101u);
    // The kind is held twice, in its own field and in the first four bytes of the body, and the
    // two must agree.
    QCOMPARE(u32(p.body), 101u);
    QCOMPARE(u32(p.body + 4), 3u);
    // A time takes eight bytes: the year low byte first, then month, day, hour, minute, second and
    // a reserved byte. 0xEA, 0x07 is 0x07EA, which is 2026.
    const uint8_t start[8] = {0xEA, 0x07, 3, 4, 0, 0, 0, 0};
    // The end is the last second of the same day, not midnight of the next one.
    const uint8_t end[8] = {0xEA, 0x07, 3, 4, 23, 59, 59, 0};
    QCOMPARE(QByteArray((const char*)p.body + 8, 8), QByteArray((const char*)start, 8));
    QCOMPARE(QByteArray((const char*)p.body + 16, 8), QByteArray((const char*)end, 8));
    // Type -1 is sent as a word with every bit set.
    QCOMPARE(u32(p.body + 24), 0xffffffffu);
    // The OR is zero only if all three words are zero. A month query keeps channel masks at these
    // offsets, so a day query must leave them clear; its channel is a plain number at offset 4.
    QCOMPARE(u32(p.body + 28) | u32(p.body + 32) | u32(p.body + 36), 0u);
    QCOMPARE(p.option, 1u);
}

void tst_playback_rules::monthMask_data()
{
    QTest::addColumn<int>("channel");
    // The channel mask is split over four words that do not lie side by side: channels 0 to 31 at
    // offset 4, 32 to 63 at 28, 64 to 95 at 32 and 96 to 127 at 36.
    QTest::addColumn<int>("byte"); // -1: no bit anywhere
    QTest::addColumn<uint>("mask");
    QTest::newRow("channel 0") << 0 << 4 << 1u;
    QTest::newRow("channel 31") << 31 << 4 << 0x80000000u;
    QTest::newRow("channel 32") << 32 << 28 << 1u;
    // 40 - 32 = 8, so bit 8 of the second word is set, which is 0x100.
    QTest::newRow("channel 40") << 40 << 28 << 0x100u;
    QTest::newRow("channel 64") << 64 << 32 << 1u;
    QTest::newRow("channel 127") << 127 << 36 << 0x80000000u;
    QTest::newRow("channel 128") << 128 << -1 << 0u;
    // Channels past 127 must set no bit at all. Reduced modulo 32, 130 would become bit 2, and 320
    // cut to eight bits would become 64, a valid channel, so both would ask for somebody else's
    // recordings.
    QTest::newRow("channel 130") << 130 << -1 << 0u;
    QTest::newRow("channel 320") << 320 << -1 << 0u;
}

void tst_playback_rules::monthMask()
{
    QFETCH(int, channel);
    QFETCH(int, byte);
    QFETCH(uint, mask);
    const QTQNetQueryRecordParam p = RecordQuery::month(channel, QDate(2024, 2, 17));
    QCOMPARE(p.kind, 102u);
    // All four words are checked for every channel, so a bit in the wrong word fails as well as a
    // missing one. A byte of -1 matches no offset, and then each word must be zero.
    for (int at : {4, 28, 32, 36})
        QCOMPARE(u32(p.body + at), at == byte ? mask : 0u);
    // From the first to the last day of the month, every record type.
    QCOMPARE(int(p.body[11]), 1);
    // Offset 19 is the day of the end time, which begins at 16. The month is February of a leap
    // year, so a fixed length of 28, 30 or 31 days would fail here.
    QCOMPARE(int(p.body[19]), 29);
    QCOMPARE(int(p.body[20]), 23);
    QCOMPARE(u32(p.body + 24), 0xffffffffu);
    QCOMPARE(QByteArray((const char*)p.body + 40, 24), QByteArray(24, '\0'));
}

namespace
{
// Three recordings of one byte a second: 08-09, 09-10, 10-11.
QList<_recfile_info_t> threeHours()
{
    // The length equals the duration in seconds, so expected sizes can be read off the clock. Each
    // recording ends at the very second the next one starts, which is what the touching rows of
    // the span test depend on.
    return {rec("08:00:00-09:00:00", 1, 3600), rec("09:00:00-10:00:00", 1, 3600), rec("10:00:00-11:00:00", 1, 3600)};
}
} // namespace

void tst_playback_rules::span_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QVector<int>>("queued");
    QTest::addColumn<qulonglong>("bytes");
    using V = QVector<int>;
    // Half an hour, a full hour and a quarter of an hour: 1800 + 3600 + 900 = 6300.
    QTest::newRow("starts in k, ends in k+2") << "08:30:00" << "10:15:00" << int(DownloadSpan::Accepted) << V{0, 1, 2} << 6300ull;
    QTest::newRow("inside one recording") << "08:10:00" << "08:20:00" << int(DownloadSpan::Accepted) << V{0} << 600ull;
    QTest::newRow("starts at R1, ends inside") << "08:00:00" << "08:30:00" << int(DownloadSpan::Accepted) << V{0} << 1800ull;
    // The recording that starts at 09:00 shares only that instant with the span and is not queued.
    // The next row checks the same boundary from the other side.
    QTest::newRow("starts inside, ends at R2") << "08:30:00" << "09:00:00" << int(DownloadSpan::Accepted) << V{0} << 1800ull;
    QTest::newRow("touching the end of one") << "09:00:00" << "09:30:00" << int(DownloadSpan::Accepted) << V{1} << 1800ull;
    QTest::newRow("over the whole day") << "00:00:00" << "23:59:59" << int(DownloadSpan::Accepted) << V{0, 1, 2} << 10800ull;
    QTest::newRow("start equals end") << "10:00:00" << "10:00:00" << int(DownloadSpan::StartNotBeforeEnd) << V{} << 0ull;
    QTest::newRow("after the recordings") << "12:00:00" << "13:00:00" << int(DownloadSpan::OutsideRecordings) << V{} << 0ull;
    QTest::newRow("ending where they begin") << "07:00:00" << "08:00:00" << int(DownloadSpan::OutsideRecordings) << V{} << 0ull;
}

void tst_playback_rules::span()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, verdict);
    QFETCH(QVector<int>, queued);
    QFETCH(qulonglong, bytes);
    const DownloadSpan::Plan plan = DownloadSpan::plan(threeHours(), at(from), at(to));
    QCOMPARE(int(plan.verdict), verdict);
    QCOMPARE(plan.queued, queued);
    QCOMPARE(plan.bytes, quint64(bytes));
    // What the transfer asks for adds up to what the check counted.
    quint64 fetched = 0;
    // The queued values are indexes into the list given to plan. Clipping each of those recordings
    // again must give the total in plan.bytes, so the size check and the requests cannot drift
    // apart. A refused span queues nothing and adds up to 0.
    for (int i : plan.queued)
        fetched += DownloadSpan::clip(threeHours()[i].record, at(from), at(to)).request.length;
    QCOMPARE(fetched, quint64(bytes));
}

void tst_playback_rules::spanSkipsDownloaded()
{
    QList<_recfile_info_t> records = threeHours();
    records[1].state = PlaybackRecord::Downloaded;
    // The span covers the downloaded recording exactly and touches its neighbours without
    // overlapping them, so nothing is left to fetch.
    DownloadSpan::Plan plan = DownloadSpan::plan(records, at("09:00:00"), at("10:00:00"));
    QCOMPARE(int(plan.verdict), int(DownloadSpan::AllDownloaded));
    QCOMPARE(plan.skipped, 1);
    QVERIFY(plan.queued.isEmpty());
    // The downloaded recording lies wholly inside this span and is left out, while the two on
    // either side are each queued for their half hour.
    plan = DownloadSpan::plan(records, at("08:30:00"), at("10:30:00"));
    QCOMPARE(int(plan.verdict), int(DownloadSpan::Accepted));
    QCOMPARE(plan.queued, QVector<int>({0, 2}));
    // Only part of a downloaded recording is in the span: it is fetched again.
    plan = DownloadSpan::plan(records, at("09:30:00"), at("10:30:00"));
    QCOMPARE(plan.queued, QVector<int>({1, 2}));
    // An empty list has no span to offer.
    QCOMPARE(int(DownloadSpan::plan({}, at("08:00:00"), at("09:00:00")).verdict), int(DownloadSpan::OutsideRecordings));
}

void tst_playback_rules::spanSizesPastFourGigabytes()
{
    // Three of these make 6 GiB. A 32-bit sum would wrap to 2 GiB, so the total has to be 64-bit.
    // Clipping has the same trouble sooner: the length times 1800 seconds is far beyond 32 bits
    // before the division by 3600.
    const uint32_t twoGiB = 0x80000000u;
    const QList<_recfile_info_t> records = {rec("08:00:00-09:00:00", 1, twoGiB), rec("09:00:00-10:00:00", 1, twoGiB),
                                            rec("10:00:00-11:00:00", 1, twoGiB)};
    const DownloadSpan::Plan plan = DownloadSpan::plan(records, at("07:00:00"), at("12:00:00"));
    // The cast comes first so that the multiplication is done in 64 bits; 3 * twoGiB alone would
    // wrap.
    QCOMPARE(plan.bytes, quint64(3) * twoGiB);
    QCOMPARE(QString::asprintf("%0.2fM", plan.bytes / 1048576.0), QString("6144.00M"));
    // Half of a 2 GiB recording, without overflowing on the way.
    QCOMPARE(DownloadSpan::clippedSize(records[0].record, at("08:30:00"), at("12:00:00")), quint64(0x40000000u));
}

void tst_playback_rules::clipEdges()
{
    RecordDetailRsp marked = threeHours()[0].record;
    marked.start.reserved = 2; // the repeated hour of a clock change
    // The span begins inside the recording and runs past its end, so only the start moves: 08:30
    // to 09:00 at one byte a second is 1800.
    DownloadSpan::Piece piece = DownloadSpan::clip(marked, at("08:30:00"), at("10:15:00"));
    QCOMPARE(PlaybackRecord::startOf(piece.request), at("08:30:00"));
    QCOMPARE(PlaybackRecord::endOf(piece.request), at("09:00:00"));
    QCOMPARE(piece.request.length, 1800u);
    QCOMPARE(piece.fileTime, at("08:30:00"));
    // The mark must survive although the start time was replaced. Within the repeated hour a clock
    // reading occurs twice, and this byte tells which pass is meant.
    QCOMPARE(int(piece.request.start.reserved), 2);

    // The mirrored case: the recording starts after the span does, so its own start is kept for
    // the request and the file time, and only the end is cut.
    piece = DownloadSpan::clip(threeHours()[2].record, at("08:30:00"), at("10:15:00"));
    QCOMPARE(PlaybackRecord::startOf(piece.request), at("10:00:00"));
    QCOMPARE(PlaybackRecord::endOf(piece.request), at("10:15:00"));
    QCOMPARE(piece.request.length, 900u);
    QCOMPARE(piece.fileTime, at("10:00:00"));

    // A span inside one recording: one file from S to E, named by S.
    piece = DownloadSpan::clip(threeHours()[1].record, at("09:10:00"), at("09:20:00"));
    QCOMPARE(PlaybackRecord::startOf(piece.request), at("09:10:00"));
    QCOMPARE(PlaybackRecord::endOf(piece.request), at("09:20:00"));
    QCOMPARE(piece.request.length, 600u);
    QCOMPARE(piece.fileTime, at("09:10:00"));
}

void tst_playback_rules::downloadReports_data()
{
    QTest::addColumn<QList<uint>>("statuses");
    QTest::addColumn<int>("outcome");
    // 291 tells that the data is complete, but the outcome is settled by the closing 290 that
    // follows it.
    QTest::newRow("progress, complete, closed") << QList<uint>{295, 295, 291, 290} << int(DownloadStatus::Tracker::Finished);
    QTest::newRow("error, closed") << QList<uint>{295, 293, 290} << int(DownloadStatus::Tracker::Failed);
    QTest::newRow("refused, closed") << QList<uint>{306, 290} << int(DownloadStatus::Tracker::Failed);
    // A close without an earlier 291 counts as a failure, so a broken connection is not taken for
    // a whole file.
    QTest::newRow("closed alone") << QList<uint>{290} << int(DownloadStatus::Tracker::Failed);
}

void tst_playback_rules::downloadReports()
{
    QFETCH(QList<uint>, statuses);
    QFETCH(int, outcome);
    // One tracker takes all reports of the row, because what 290 means depends on the reports
    // before it. Only the outcome of the last report is compared.
    DownloadStatus::Tracker tracker;
    DownloadStatus::Tracker::Outcome last = DownloadStatus::Tracker::Running;
    for (uint s : statuses)
        last = tracker.report(s);
    QCOMPARE(int(last), outcome);
    // The next file starts afresh: its own 290 alone does not finish it.
    QCOMPARE(int(tracker.report(290)), int(DownloadStatus::Tracker::Failed));
}

void tst_playback_rules::shownPercent()
{
    QCOMPARE(DownloadStatus::shownPercent(0), 0);
    QCOMPARE(DownloadStatus::shownPercent(57), 57);
    QCOMPARE(DownloadStatus::shownPercent(100), 100);
    QCOMPARE(DownloadStatus::shownPercent(150), 100);
    // Values outside 0 to 100 are shown as 100 on both sides; a negative one is not raised to 0.
    QCOMPARE(DownloadStatus::shownPercent(-1), 100);
}

void tst_playback_rules::layouts_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("current");
    // Layout codes are not window counts: 0 is one window, 1 is four, 4 is nine and 10 is sixteen.
    // The selected and last single windows are indexes from 0, with -1 for none, so window 3 in a
    // row's name is index 2.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("lastSingle");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<int>("after"); // the window selected afterwards
    QTest::newRow("4 to 1: the selected window") << 4 << 1 << 0 << 2 << -1 << true << 2;
    // Asking for the single window while it is already shown is the exception to the rule that the
    // current layout changes nothing: it steps on to the next window, 2 to 3, and from the last
    // one back to 0.
    QTest::newRow("1 again: the next window") << 4 << 0 << 0 << 2 << 2 << true << 3;
    QTest::newRow("1 again at the last: the first") << 4 << 0 << 0 << 3 << 3 << true << 0;
    QTest::newRow("1 without a selection: the last shown") << 4 << 1 << 0 << -1 << 1 << true << 1;
    QTest::newRow("1 with neither: nothing") << 4 << 1 << 0 << -1 << -1 << false << -1;
    // Index 11 does not exist among four windows, so the selection falls back to 0. A selection
    // that still fits is kept, as in the next row.
    QTest::newRow("16 to 4 with window 12 selected") << 16 << 10 << 1 << 11 << -1 << true << 0;
    QTest::newRow("4 to 16 keeps window 3") << 16 << 1 << 10 << 2 << -1 << true << 2;
    QTest::newRow("the layout shown: nothing") << 16 << 4 << 4 << 2 << -1 << false << -1;
    QTest::newRow("unknown code") << 16 << 1 << 2 << 0 << -1 << false << -1;
    QTest::newRow("negative code") << 16 << 1 << -1 << 0 << -1 << false << -1;
    QTest::newRow("9 with only 4 windows") << 4 << 1 << 4 << 0 << -1 << false << -1;
}

void tst_playback_rules::layouts()
{
    QFETCH(int, windows);
    QFETCH(int, current);
    QFETCH(int, code);
    QFETCH(int, selected);
    QFETCH(int, lastSingle);
    QFETCH(bool, apply);
    QFETCH(int, after);
    const PlaybackLayout::Change c = PlaybackLayout::choose(current, code, selected, lastSingle, windows);
    QCOMPARE(c.apply, apply);
    // A change that is not applied has no selection to check; the -1 in those rows only fills the
    // column.
    if (apply)
        QCOMPARE(c.selected, after);
}

void tst_playback_rules::doubleClicks()
{
    // This variable carries the state between the calls, so their order matters. Leaving a layout
    // of several windows stores its code here, and the next double click in the single window
    // returns to it: 1 goes to 0 and back to 1, then 10 to 0 and back to 10.
    int remembered = -1;
    // In one window reached by its button, with nothing remembered: nothing.
    QCOMPARE(PlaybackLayout::doubleClick(0, remembered), -1);
    // Out of four windows and back.
    QCOMPARE(PlaybackLayout::doubleClick(1, remembered), 0);
    QCOMPARE(PlaybackLayout::doubleClick(0, remembered), 1);
    QCOMPARE(PlaybackLayout::doubleClick(10, remembered), 0);
    QCOMPARE(PlaybackLayout::doubleClick(0, remembered), 10);
    // Day searches: up to 4 channels in 4 windows, 5 to 9 in 9, more in 16.
    QCOMPARE(PlaybackLayout::codeForChannels(1), 1);
    QCOMPARE(PlaybackLayout::codeForChannels(4), 1);
    // 4 and 5, then 9 and 11, lie on either side of the limits where the layout grows.
    QCOMPARE(PlaybackLayout::codeForChannels(5), 4);
    QCOMPARE(PlaybackLayout::codeForChannels(9), 4);
    QCOMPARE(PlaybackLayout::codeForChannels(11), 10);
}

// Runs without an application object, so nothing tested here may create a widget or need an event
// loop.
QTEST_APPLESS_MAIN(tst_playback_rules)
#include "tst_playback_rules.moc"
