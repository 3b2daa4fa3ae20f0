// The path chooser: choices through the framed file dialog.
#include "Dialog_Base.h"
#include "Dialog_TitleBar.h"
#include "TqFileComboBox.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

// Clicks a path chooser, acts on the file dialog that opens in a Dialog_Base, and checks the box's
// items, its start folder and how often its own currentTextChanged without arguments fires.
// pressAndAct() is the shared path: it queues the action, clicks, and returns the folder the
// dialog opened in once the modal dialog has ended. Each test makes its own box, while the folders
// in m_dir are shared.
class TestFileComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void choiceGoesOnTop();
    void nothingChosen_data();
    void nothingChosen();
    void sameChoiceTwiceKeepsBoth();
    void fillingTheBoxIsNoChoice();

private:
    // Presses the box's left button; act runs on the file dialog once its
    // frame shows. Returns the folder the dialog opened in.
    QString pressAndAct(TqFileComboBox& box, const std::function<void(Dialog_Base&, QFileDialog&)>& act,
                        Qt::MouseButton button = Qt::LeftButton);

    // One folder for the whole run, removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// QTest calls this before each test function and each data row. Running it again does no harm:
// mkpath() accepts folders that exist, and opening for writing just empties the file.
void TestFileComboBox::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath("first/inner");
    QDir(m_dir.path()).mkpath("second");
    QFile f(m_dir.path() + "/second/alarm.wav");
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QString TestFileComboBox::pressAndAct(TqFileComboBox& box,
                                      const std::function<void(Dialog_Base&, QFileDialog&)>& act,
                                      Qt::MouseButton button)
{
    QString openedIn;
    bool acted = false;
    // Queued before the click, because a left click does not return until the dialog has ended.
    // The captured locals stay alive that long, so references are enough.
    QTimer::singleShot(0, &box, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        QVERIFY(frame);
        auto* files = frame->findChild<QFileDialog*>();
        QVERIFY(files);
        // Read before act runs, since selecting a file there may move the dialog to another
        // folder.
        openedIn = files->directory().absolutePath();
        acted = true;
        act(*frame, *files);
    });
    QTest::mouseClick(&box, button);
    // QVERIFY returns without a value, which a function returning QString does not allow, so it
    // sits in a lambda of its own. It catches a click that opened no dialog.
    if (button == Qt::LeftButton)
        [&] { QVERIFY(acted); }();
    return openedIn;
}

void TestFileComboBox::choiceGoesOnTop()
{
    TqFileComboBox box;
    box.addItem("/old/path");
    box.setFileMode(QFileDialog::Directory);
    box.setFileOption(QFileDialog::ShowDirsOnly);
    box.setCurrentDir(m_dir.path() + "/first");
    box.setCurrentDir(m_dir.path() + "/second"); // only the first call counts
    // The empty qOverload picks the box's signal without arguments, not the QComboBox signal of
    // the same name that carries the text.
    QSignalSpy choices(&box, qOverload<>(&TqFileComboBox::currentTextChanged));

    const QString chosen = m_dir.path() + "/first/inner";
    const QString openedIn = pressAndAct(box, [&](Dialog_Base&, QFileDialog& files) {
        files.selectFile(chosen);
        QMetaObject::invokeMethod(&files, "accept");
    });
    QCOMPARE(openedIn, QDir(m_dir.path() + "/first").absolutePath());
    // The choice went in at 0 and moved "/old/path" to 1; nothing was replaced.
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), chosen);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(choices.count(), 1);

    // A chosen folder becomes the next start; setCurrentDir no longer counts.
    box.setCurrentDir(m_dir.path() + "/second");
    const QString file = m_dir.path() + "/second/alarm.wav";
    // The next choice is a file, which Directory mode would not accept.
    box.setFileMode(QFileDialog::ExistingFile);
    const QString secondOpen = pressAndAct(box, [&](Dialog_Base&, QFileDialog& files) {
        files.selectFile(file);
        QMetaObject::invokeMethod(&files, "accept");
    });
    QCOMPARE(secondOpen, QDir(chosen).absolutePath());
    QCOMPARE(box.itemText(0), file);
    QCOMPARE(choices.count(), 2);

    // A chosen file's folder becomes the next start.
    const QString thirdOpen = pressAndAct(box, [&](Dialog_Base&, QFileDialog& files) { files.reject(); });
    QCOMPARE(thirdOpen, QDir(m_dir.path() + "/second").absolutePath());
}

// Ways to leave without a choice. In the dialog rows a file is selected first, so a selection that
// was not confirmed must not reach the box.
void TestFileComboBox::nothingChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("frame's close button") << "close";
    QTest::newRow("escape") << "escape";
    QTest::newRow("right button") << "right";
}

void TestFileComboBox::nothingChosen()
{
    QFETCH(QString, how);
    TqFileComboBox box;
    box.addItems({"/a", "/b"});
    // Index 1 and not 0, so that a box falling back to its first item would be noticed.
    box.setCurrentIndex(1);
    box.setCurrentDir(m_dir.path() + "/first");
    QSignalSpy choices(&box, qOverload<>(&TqFileComboBox::currentTextChanged));
    const QString unchosen = m_dir.path() + "/second/alarm.wav";
    if (how == "right") {
        // No dialog may open here, so the click returns at once and there is nothing for
        // pressAndAct() to act on.
        QTest::mouseClick(&box, Qt::RightButton);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    } else {
        pressAndAct(box, [&](Dialog_Base& frame, QFileDialog& files) {
            files.selectFile(unchosen);
            if (how == "cancel")
                files.reject();
            else if (how == "close")
                frame.titleBar()->closeButton()->click();
            else
                QTest::keyClick(&frame, Qt::Key_Escape);
        });
    }
    // The press must not open the combo box's own drop-down list either.
    QVERIFY(!box.view()->isVisible());
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.currentDir(), m_dir.path() + "/first");
    QCOMPARE(choices.count(), 0);
}

// Choosing the same file again adds a second entry: the box starts empty and holds the path at 0
// and at 1 afterwards.
void TestFileComboBox::sameChoiceTwiceKeepsBoth()
{
    TqFileComboBox box;
    box.setFileMode(QFileDialog::ExistingFile);
    box.setCurrentDir(m_dir.path() + "/second");
    const QString file = m_dir.path() + "/second/alarm.wav";
    for (int i = 0; i < 2; ++i) {
        pressAndAct(box, [&](Dialog_Base&, QFileDialog& files) {
            files.selectFile(file);
            QMetaObject::invokeMethod(&files, "accept");
        });
    }
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), file);
    QCOMPARE(box.itemText(1), file);
}

void TestFileComboBox::fillingTheBoxIsNoChoice()
{
    TqFileComboBox box;
    QSignalSpy choices(&box, qOverload<>(&TqFileComboBox::currentTextChanged));
    QSignalSpy qtChanges(&box, qOverload<const QString&>(&QComboBox::currentTextChanged));
    box.addItems({"/x", "/y"});
    box.setCurrentIndex(1);
    // Shows that Qt's signal did fire as the text went to "/x" and then "/y", so the zero below
    // means the box's own signal stayed silent, not that nothing changed.
    QVERIFY(qtChanges.count() > 0);
    QCOMPARE(choices.count(), 0);
}

QTEST_MAIN(TestFileComboBox)
#include "tst_filecombobox.moc"
