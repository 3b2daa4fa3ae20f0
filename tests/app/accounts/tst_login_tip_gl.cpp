// The login dialog's refusal tip on an X server of its own with a window
// manager: the dialog as start-up opens it, where it opened or dragged by its
// title bar, a refused password, and where the tip lies on the screen
// against where the X server has the password box (a tip placed from a
// position the program only believes the dialog has lands far from it).
#include "AccountsTestEnv.h"

#include <ChildProgram.h>
#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <OwnDisplay.h>
#include <Widget_Account_Login.h>
#include <ui_Widget_Account_Login.h>

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// The window's place on the screen as the X server has it.
QPoint serverPlace(const QString& title)
{
    const tqtest::ProgramRun run = tqtest::RunProgram("xwininfo", {"-name", title.toStdString()}, {}, 5000);
    const QString out = QString::fromStdString(run.out);
    const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    const auto mx = x.match(out), my = y.match(out);
    if (!mx.hasMatch() || !my.hasMatch())
        return QPoint(-10000, -10000);
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

QWidget* tip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class TestLoginTipGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusalTipLiesAtThePasswordBox_data();
    void refusalTipLiesAtThePasswordBox();

private:
    std::unique_ptr<AccountsTestEnv> m_env;
};

void TestLoginTipGl::initTestCase()
{
    m_env = std::make_unique<AccountsTestEnv>();
    m_env->freshDatabase();
    AccountsTestEnv::addUser("alice", "secret1", TQUser::SuperUser);
}

void TestLoginTipGl::refusalTipLiesAtThePasswordBox_data()
{
    QTest::addColumn<QPoint>("moved"); // by the title bar, before the refusal
    QTest::newRow("where it opened") << QPoint();
    QTest::newRow("moved by its title bar") << QPoint(-420, -260);
}

void TestLoginTipGl::refusalTipLiesAtThePasswordBox()
{
    QFETCH(QPoint, moved);
    const QString title = QStringLiteral("login %1").arg(QTest::currentDataTag());
    // As start-up opens it.
    auto* login = new Widget_Account_Login;
    Dialog_Base dialog(login, title);
    dialog.raise();
    dialog.activateWindow();
    login->setDefaultFouce();
    dialog.setWindowStaysOnTopHint(true);

    QPoint opened, boxOnScreen, tipAt;
    QTimer::singleShot(0, &dialog, [&] {
        auto end = qScopeGuard([&] { dialog.reject(); });
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(serverPlace(title).x() > -10000);
        opened = serverPlace(title);
        if (!moved.isNull()) {
            emit dialog.findChild<Dialog_TitleBar*>()->moveWindowRequest(moved);
            QTRY_COMPARE(serverPlace(title), opened + moved);
        }
        // The program knows where its window lies: the tip goes by that.
        QTRY_COMPARE(dialog.mapToGlobal(QPoint(0, 0)), serverPlace(title));
        QLineEdit* box = login->form()->m_pEdtPassword;
        boxOnScreen = serverPlace(title) + box->mapTo(&dialog, QPoint(0, 0));
        box->setText(QStringLiteral("abc"));
        login->form()->m_pBtnLogin->click();
        QTRY_VERIFY(tip());
        tipAt = tip()->geometry().topLeft();
    });
    dialog.exec();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QToolTip::text(), LoadStringFromID(822));
    // Just below the pointer's place at the box's corner, as a tip lies.
    const QPoint off = tipAt - boxOnScreen;
    QVERIFY2(off.x() >= 0 && off.x() <= 8 && off.y() >= 0 && off.y() <= 40,
             qPrintable(QStringLiteral("box at (%1, %2), tip at (%3, %4)")
                            .arg(boxOnScreen.x()).arg(boxOnScreen.y()).arg(tipAt.x()).arg(tipAt.y())));
    QToolTip::hideText();
}

int main(int argc, char** argv)
{
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QApplication app(argc, argv);
    TestLoginTipGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_login_tip_gl.moc"
