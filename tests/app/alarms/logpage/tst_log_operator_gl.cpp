// The log page as the operator uses it, in the real client: a search by the
// super user, then a change of user from the System menu; what the next
// user sees is read from the page's table on screen.
#include <OperatorClient.h>

#include <Window_Main.h>

#include <QAbstractItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// Rows the log page's table shows.
int rowsShown(QWidget* main)
{
    for (QTableView* table : main->findChildren<QTableView*>())
        if (table->isVisible() && !table->visibleRegion().isEmpty() && table->model()
            && table->model()->columnCount() >= 6)
            return table->model()->rowCount();
    return -1;
}

} // namespace

class TestLogOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void nextUserStartsOnAnEmptyResult();
};

void TestLogOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
}

// The rows the super user found are not the next user's to read, even a
// user who may read logs: the page starts empty for him.
void TestLogOperatorGl::nextUserStartsOnAnEmptyResult()
{
    QVERIFY(op.openPage(QStringLiteral("Log")));
    // The operation log holds the super user's own login.
    QVERIFY(op.clickText(QStringLiteral("Alarm Log")));
    QVERIFY(op.clickItem(QStringLiteral("Operation Log")));
    QVERIFY(op.clickText(QStringLiteral("Search")));
    QVERIFY(op.waitUntil([this] { return rowsShown(op.mainWindow()) > 0; }, 15000));

    op.inNextModal([this] {
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), QStringLiteral("oper")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("oper1234")));
        QVERIFY(op.clickText(QStringLiteral("Log in")));
    });
    QVERIFY(op.chooseMenu({QStringLiteral("System"), QStringLiteral("Switch User")}));
    // The page stays open in its tab.
    if (rowsShown(op.mainWindow()) < 0)
        QVERIFY(op.openPage(QStringLiteral("Log")));
    QVERIFY(op.waitUntil([this] { return rowsShown(op.mainWindow()) >= 0; }, 5000));
    QCOMPARE(rowsShown(op.mainWindow()), 0);
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.users << tqtest::OperatorSetup::User{QStringLiteral("oper"), QStringLiteral("oper1234"), 2,
                                               {QStringLiteral("log")}};
    return tqtest::runOperatorTest<TestLogOperatorGl>(argc, argv, setup);
}
#include "tst_log_operator_gl.moc"
