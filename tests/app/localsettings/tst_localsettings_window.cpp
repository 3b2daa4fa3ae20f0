// The running program's way to the local settings: the control panel's
// System button opens the dialog in its frame, titled, and a Save there
// reaches the settings file.
#include "LocalSettingsEnv.h"

#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <LocalSettingsDialogs.h>
#include <PageCatalog.h>
#include <TQLogWriter.h>
#include <TQToolButton.h>
#include <Widget_Config.h>
#include <Widget_ControlPanel.h>
#include <Window_Main.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestLocalSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void systemButtonOpensAndSaves();

private:
    std::unique_ptr<LocalSettingsEnv> m_env;
};

void TestLocalSettingsWindow::initTestCase()
{
    m_env = std::make_unique<LocalSettingsEnv>();
}

void TestLocalSettingsWindow::cleanupTestCase()
{
    // The main window started the log writer's thread.
    TQLogWriter::instance()->flushAndStop();
}

void TestLocalSettingsWindow::systemButtonOpensAndSaves()
{
    m_env->settings()->logKeepingTime.setValue(0);
    {
        Window_Main unregistered;
        QVERIFY(!unregistered.controlPanel()->buttons()[5]->isEnabled());
    }
    LocalSettingsDialogs::install();
    Window_Main main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TQToolButton* system = main.controlPanel()->buttons()[5];
    QVERIFY(system->isEnabled());

    QString title;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        QVERIFY(frame);
        title = frame->titleBar()->titleLabel()->text();
        auto* dialog = qobject_cast<Widget_Config*>(frame->getMainWidget());
        QVERIFY(dialog);
        dialog->findChild<QComboBox*>("logKTimecomboBox")->setCurrentIndex(2);
        dialog->findChild<QPushButton*>("configsaveButton")->click();
        saved = true;
        // Saving leaves the dialog open; the operator closes it.
        QVERIFY(frame->isVisible());
        frame->closeDialog();
    });
    emit system->clicked();
    QVERIFY(saved);
    QCOMPARE(title, LoadStringFromID(1352));
    QCOMPARE(m_env->stored("gen/logkeepingtime").toInt(), 2);
    PageCatalog::clear();
}

QTEST_MAIN(TestLocalSettingsWindow)
#include "tst_localsettings_window.moc"
