// The compact row list of a search and of a backup file: every text and id
// of a row comes back as it went in, also across the join of two lists (the
// pages of a search) and for times that do not have the usual form.
#include <TQLogRows.h>

#include <QtTest>

// Rows go into TQLogRows in two ways, as complete TQLogRow values or as indexes of places and
// texts added beforehand, and are read back both as whole rows and field by field. Each row is
// flattened to one line of text, so a comparison covers all its fields at once and a failure shows
// the differing row. The data-driven test splits its rows over two lists, joins them and expects
// the original sequence. Declaring the row type to Qt's meta-type system lets lists of rows serve
// as test data.
Q_DECLARE_METATYPE(TQLogRow)

namespace {

// Fills in a row from the fields the tests vary; group, device and the other ids stay fixed. The
// content code is taken from the channel id, so rows of different channels also differ in their
// code.
TQLogRow row(const QString& time, const QString& user, const QString& channel, const QString& content,
             const QString& comment, qint64 channelId)
{
    TQLogRow r;
    r.happenTime = time;
    r.userName = user;
    r.groupName = QStringLiteral("Lobby");
    r.groupDeviceName = QStringLiteral("NVR-A");
    r.groupChannelName = channel;
    r.content = content;
    r.comment = comment;
    r.userID = 1;
    r.groupID = 1;
    r.groupDeviceID = 10;
    r.groupChannelID = channelId;
    r.contentCode = quint32(channelId);
    r.logType = 3;
    return r;
}

// Joins all 13 fields, the numbers included, so that a wrong id or code shows up even where the
// texts agree.
QString line(const TQLogRow& r)
{
    return QStringList{r.happenTime,
                       r.userName,
                       r.groupName,
                       r.groupDeviceName,
                       r.groupChannelName,
                       r.content,
                       r.comment,
                       QString::number(r.userID),
                       QString::number(r.groupID),
                       QString::number(r.groupDeviceID),
                       QString::number(r.groupChannelID),
                       QString::number(r.contentCode),
                       QString::number(r.logType)}
        .join('|');
}

QStringList linesOf(const TQLogRows& rows)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << line(rows.at(i));
    return out;
}

// The texts the model and the backup read, by field.
QStringList textsOf(const TQLogRows& rows)
{
    // Reads through text() instead of at(), so the accessor for single fields is checked apart
    // from the one that rebuilds a whole row. The order of the fields must match the lists the
    // tests compare with.
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList t;
        for (auto which : {TQLogRows::HappenTime, TQLogRows::UserName, TQLogRows::GroupName,
                           TQLogRows::GroupDeviceName, TQLogRows::GroupChannelName, TQLogRows::Content,
                           TQLogRows::Comment})
            t << rows.text(i, which);
        out << t.join('|');
    }
    return out;
}

} // namespace

class TestLogRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeBackAsTheyWentIn_data();
    void rowsComeBackAsTheyWentIn();
    void searchRowsShareTheirPlaces();
};

void TestLogRows::rowsComeBackAsTheyWentIn_data()
{
    QTest::addColumn<QList<TQLogRow>>("rows");
    QTest::addColumn<int>("split"); // rows before it in one list, the rest in another joined after

    const QList<TQLogRow> usual{
        row("2026-03-20 10:00:02", "admin", "Cam 1", "Motion", "", 100),
        row("2026-03-20 10:00:01", "admin", "Cam 1", "Motion", "", 100),
        row("2026-03-20 10:00:01", "guard", "Door", "Video loss", "noted", 200),
    };
    // A split equal to the number of rows leaves the second list empty, so this case also joins an
    // empty list to a full one.
    QTest::newRow("one list") << usual << 3;
    QTest::newRow("joined after the first row") << usual << 1;
    QTest::newRow("joined to an empty list") << usual << 0;

    // A backup file may hold any text where the time should be.
    const QList<TQLogRow> odd{
        row("2026-03-12", "admin", "Cam 1", "Motion", "a", 100),
        row("", "", "", "", "", 0),
        row("报警时间 2026-03-12 00:0", "用户", "通道 1", "报警输入", "说明", 101),
        row("2026-03-20 10:00:00 and more", "admin", "Cam 1", "Motion", "", 100),
        row("2026-03-20 10:00:00", "admin", "Cam 1", "Motion", "b", 100),
    };
    QTest::newRow("other times, one list") << odd << 5;
    QTest::newRow("other times, joined in the middle") << odd << 2;
    QTest::newRow("other times, joined before the last") << odd << 4;
}

void TestLogRows::rowsComeBackAsTheyWentIn()
{
    QFETCH(QList<TQLogRow>, rows);
    QFETCH(int, split);
    QStringList expected;
    for (const TQLogRow& r : rows)
        expected << line(r);

    TQLogRows first, second;
    // Rows before the split go to the first list and the others to the second, each in its own
    // order. With 5 rows and a split of 2, rows 0 and 1 are followed after the join by rows 2 to
    // 4.
    for (int i = 0; i < rows.size(); ++i)
        (i < split ? first : second).append(rows[i]);
    first.append(second);
    QCOMPARE(first.size(), rows.size());
    QCOMPARE(linesOf(first), expected);

    QStringList texts;
    for (const TQLogRow& r : rows)
        texts << QStringList{r.happenTime,       r.userName, r.groupName, r.groupDeviceName,
                             r.groupChannelName, r.content,  r.comment}
                     .join('|');
    QCOMPARE(textsOf(first), texts);
}

// What a search builds: places and texts added once, rows naming them.
void TestLogRows::searchRowsShareTheirPlaces()
{
    TQLogRows page;
    const quint32 lobby = page.addPlace({1, 1, 10, 100, "admin", "Lobby", "NVR-A", "Cam 1"});
    const quint32 yard = page.addPlace({4, 2, 20, 200, "guard", "Yard", "Gate", "Door"});
    const quint32 motion = page.addText("Motion");
    // Index 0 stands for the empty text, which is why the first row below can pass 0 as its
    // comment and end in "Motion|".
    QCOMPARE(page.addText(QString()), 0u);
    page.appendRow("2026-03-20 10:00:02", lobby, 4, 4, motion, 0);
    page.appendRow("2026-03-20 10:00:01", yard, 4, 4, motion, page.addText("checked"));

    TQLogRows next;
    // This place is the first one in its own list, while the same place came second in page.
    // Indexes hold only within the list that gave them out.
    const quint32 gate = next.addPlace({4, 2, 20, 200, "guard", "Yard", "Gate", "Door"});
    // The two addText() calls may run in either order; each index still reaches its own parameter.
    next.appendRow("2026-03-20 10:00:00", gate, 3, 3, next.addText("Video loss"), next.addText("late"));

    // The join has to carry the indexes of next over to page. Taken unchanged, they could name
    // page's own entries, such as admin in the Lobby instead of guard in the Yard.
    page.append(next);
    QCOMPARE(textsOf(page), (QStringList{"2026-03-20 10:00:02|admin|Lobby|NVR-A|Cam 1|Motion|",
                                         "2026-03-20 10:00:01|guard|Yard|Gate|Door|Motion|checked",
                                         "2026-03-20 10:00:00|guard|Yard|Gate|Door|Video loss|late"}));
    const TQLogRow last = page.at(2);
    QCOMPARE(last.groupChannelID, qint64(200));
    QCOMPARE(last.logType, quint8(3));
    QCOMPARE(last.contentCode, quint32(3));

    page.clear();
    QVERIFY(page.isEmpty());
    // Adding a complete row after clear() checks that the emptied list can be filled again and
    // finds the new row's texts.
    page.append(row("2026-03-20 10:00:00", "admin", "Cam 1", "Motion", "", 100));
    QCOMPARE(page.text(0, TQLogRows::GroupChannelName), QString("Cam 1"));
}

QTEST_GUILESS_MAIN(TestLogRows)
#include "tst_log_rows.moc"
