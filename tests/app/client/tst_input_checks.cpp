// The operator's input that dialogs used to take or drop without a word,
// as one table: each row types into one dialog and says what the dialog
// shows at the field or as a toast, and whether it goes on with the input.
// A further test looks at the device form's shown-only channel field.
#include <PlaybackTestSupport.h>

#include <CXmlLanguage.h>
#include <TQEmap.h>
#include <TqDateTimeEdit.h>
#include <Widget_AddEmap.h>
#include <Widget_Device_Add.h>
#include <Widget_Device_Group_Input.h>
#include <Widget_Playback_FileDownload.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>
#include <ui_Widget_AddEmap.h>
#include <ui_Widget_Device_Add.h>
#include <ui_Widget_Device_Group_Input.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace playbacktest;

namespace {

// What the operator is told: the tip at a field and the toasts.
QStringList told(const ToastCounter& toasts)
{
    QStringList t = toasts.texts();
    if (QToolTip::isVisible())
        t << QToolTip::text();
    return t;
}

} // namespace

class TstInputChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void inputChecks_data();
    void inputChecks();
    void shownOnlyFieldLooksAndActsDisabled();

private:
    QTemporaryDir m_files;
};

void TstInputChecks::initTestCase()
{
    playbackTestHome();
    QVERIFY(m_files.isValid());
    QVERIFY(QImage(QSize(40, 30), QImage::Format_RGB32).save(m_files.filePath("plan.png")));
    QFile text(m_files.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0);
}

void TstInputChecks::cleanup() { QToolTip::hideText(); }

void TstInputChecks::inputChecks_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("text");     // the text shown, 0 for none
    QTest::addColumn<bool>("goesOn");  // the dialog takes the input
    QTest::newRow("group name empty") << "group name" << "" << 4310 << false;
    QTest::newRow("group name of blanks") << "group name" << "   " << 4310 << false;
    QTest::newRow("group name") << "group name" << "Lobby" << 0 << true;
    QTest::newRow("device name of 130 characters") << "device name" << QString(130, 'N') << 0 << true;
    QTest::newRow("download by time, end before start") << "download span" << "12:00:00-11:00:00" << 1136 << false;
    QTest::newRow("download by time, span not ticked") << "download span" << "" << 4313 << false;
    QTest::newRow("download by time") << "download span" << "08:30:00-09:30:00" << 0 << true;
    QTest::newRow("map picture typed by hand") << "map picture" << "plan.png" << 0 << true;
    QTest::newRow("map picture typed, missing") << "map picture" << "gone.png" << 4311 << false;
    QTest::newRow("map picture typed, not a picture") << "map picture" << "notes.txt" << 4311 << false;
}

void TstInputChecks::inputChecks()
{
    QFETCH(QString, dialog);
    QFETCH(QString, input);
    QFETCH(int, text);
    QFETCH(bool, goesOn);
    ToastCounter toasts;
    bool went = false;

    if (dialog == "group name") {
        Widget_Device_Group_Input form(QString{});
        form.show();
        QSignalSpy done(&form, &Widget_DialogBase::doneRequest);
        form.form()->InputLineEdit->setText(input);
        form.form()->YesBtn->click();
        went = !done.isEmpty();
        QCOMPARE(told(toasts), text ? QStringList{LoadStringFromID(text)} : QStringList{});
    } else if (dialog == "device name") {
        // The field stops taking characters at the limit.
        Widget_Device_Add form(nullptr, nullptr, Widget_Device_Add::SingleDevice);
        form.show();
        QTest::keyClicks(form.form()->NknlineEdit, input);
        QCOMPARE(form.form()->NknlineEdit->text(), input.left(Widget_Device_Add::kNameMax));
        went = true;
        QCOMPARE(told(toasts), QStringList{});
    } else if (dialog == "download span") {
        FakeDeviceAdapter deviceAdapter;
        deviceAdapter.reply.bytes()[284] = 1; // download by time offered
        TQSeamPart<TQDeviceAdapter> deviceSeam(&deviceAdapter);
        FakePlaybackAdapter adapter;
        TQSeamPart<PlaybackAdapter> adapterSeam(&adapter);
        TestDevice device(nullptr, 1, 4);
        PlaybackWindowHost host;
        Widget_Playback_TimeCtrl ruler(nullptr, 4);
        Widget_Playback_Video window(nullptr, &host, &ruler);
        QDate day(2026, 3, 4);
        window.setChannel(device.channel(0));
        window.setDate(&day);
        window.setWndIndex(0);
        ruler.AddWndRecTime(0, rec("08:00:00-10:00:00", 1, 7200 * 1000));
        Widget_Playback_FileDownload form(device.channel(0), &window);
        form.button("downdateButton")->click();
        if (!input.isEmpty()) {
            form.spanBox()->setChecked(true);
            form.spanStart()->setDateTime(at(input.section('-', 0, 0)));
            form.spanEnd()->setDateTime(at(input.section('-', 1, 1)));
        }
        form.button("downloadButton")->click();
        went = form.isRunning();
        form.stopdownload();
        QCOMPARE(told(toasts), text ? QStringList{LoadStringFromID(text)} : QStringList{});
    } else if (dialog == "map picture") {
        Widget_AddEmap form(nullptr);
        form.show();
        QSignalSpy done(&form, &Widget_DialogBase::doneRequest);
        form.form()->lineEdit->setText(QStringLiteral("Lobby"));
        form.form()->m_pEmapPath->setText(m_files.filePath(input));
        form.form()->m_pAddEmap->click();
        went = !done.isEmpty();
        if (went) {
            const QList<TQEmap*> maps = form.takeNewMaps();
            QCOMPARE(maps.size(), 1);
            QVERIFY(QFile::exists(maps.first()->Path));
            qDeleteAll(maps);
        }
        QCOMPARE(told(toasts), text ? QStringList{LoadStringFromID(text)} : QStringList{});
    } else {
        QFAIL("no such dialog");
    }
    QCOMPARE(went, goesOn);
}

// The device form's channel count is shown, not edited: it takes no focus
// (a click on it leaves the typing where it was) and the style sheet draws
// it unlike a field that takes input.
void TstInputChecks::shownOnlyFieldLooksAndActsDisabled()
{
    QFile sheet(QStringLiteral(":/qss/res/gray1/Quorbel_gray1.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    {
        Widget_Device_Add form(nullptr, nullptr, Widget_Device_Add::SingleDevice);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLineEdit* channels = form.form()->ChanelsEdit;
        QLineEdit* password = form.form()->PassWordlineEdit;
        QVERIFY(!channels->isEnabled());
        QCOMPARE(channels->focusPolicy(), Qt::NoFocus);
        password->setFocus();
        QTest::mouseClick(channels, Qt::LeftButton);
        QTest::keyClicks(password, QStringLiteral("abc"));
        QCOMPARE(password->text(), QStringLiteral("abc"));
        QVERIFY(channels->text().isEmpty());
        // The inside of each field, away from its border and text.
        const QImage shown = channels->grab().toImage();
        const QImage typed = password->grab().toImage();
        const QPoint inside(channels->width() - 6, channels->height() / 2);
        QVERIFY(shown.pixel(inside) != typed.pixel(QPoint(password->width() - 6, password->height() / 2)));
    }
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TstInputChecks)
#include "tst_input_checks.moc"
