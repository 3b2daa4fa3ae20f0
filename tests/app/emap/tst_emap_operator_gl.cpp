// The e-map page as operators with and without the e-map right meet it, in
// the real client on the demo devices: the users changed by the System
// menu's Switch User, the page's buttons read on screen.
#include <OperatorClient.h>

#include <Window_Main.h>

#include <QAbstractButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

class TestEmapOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    bool switchUser(const QString& name, const QString& password)
    {
        op.inNextModal([=] {
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), name));
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), password));
            QVERIFY(op.clickText(QStringLiteral("Log in")));
        });
        return op.chooseMenu({QStringLiteral("System"), QStringLiteral("Switch User")});
    }

    bool showPage()
    {
        // The page stays open in its tab after a change of user.
        return !op.widgetsWithText(QStringLiteral("Add Map")).isEmpty() || op.openPage(QStringLiteral("E-Map"));
    }

    // The buttons of the page's bar by their tool tips, and the list's Add
    // Map: "name enabled|disabled" each.
    QStringList buttons() const
    {
        QStringList seen;
        for (QAbstractButton* b : op.mainWindow()->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            const QString name = qobject_cast<QToolButton*>(b) ? b->toolTip() : b->text();
            if (name == QLatin1String("Add map") || name == QLatin1String("Modify map")
                || name == QLatin1String("Delete map") || name == QLatin1String("Add Map"))
                seen << name + (b->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled"));
        }
        seen.sort();
        return seen;
    }

    // The brightest grey of the bar's Add map button as the screen shows it:
    // a disabled button's picture must look dimmer than an enabled one's.
    int addButtonBrightness() const
    {
        for (QToolButton* b : op.mainWindow()->findChildren<QToolButton*>())
            if (b->isVisible() && b->toolTip() == QLatin1String("Add map")) {
                const QImage shown = op.screenOf(b);
                int brightest = 0;
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x)
                        brightest = std::max(brightest, qGray(shown.pixel(x, y)));
                return brightest;
            }
        return -1;
    }

    static QStringList all(const char* state)
    {
        return {QStringLiteral("Add Map %1").arg(state), QStringLiteral("Add map %1").arg(state),
                QStringLiteral("Delete map %1").arg(state), QStringLiteral("Modify map %1").arg(state)};
    }

private slots:
    void initTestCase() { QVERIFY(op.dismissFirmwareOffer()); }
    void buttonsFollowTheUsersRight();
};

// Without the right the page's adding and editing buttons are disabled as
// it opens, and after every change of user they follow the new user's
// right; a disabled Add Map opens nothing.
void TestEmapOperatorGl::buttonsFollowTheUsersRight()
{
    QVERIFY(switchUser(QStringLiteral("oper"), QStringLiteral("oper1234")));
    QVERIFY(showPage());
    QVERIFY(op.waitUntil([&] { return buttons().size() == 4; }, 10000));
    op.saveScreen(QStringLiteral("emap-without-right"));
    QCOMPARE(buttons(), all("disabled"));
    const int dim = addButtonBrightness();
    QVERIFY(op.click(op.findText(QStringLiteral("Add Map"))));
    QVERIFY(!op.windowTitled(QStringLiteral("Add Map"), 1000));

    QVERIFY(switchUser(QStringLiteral("mapper"), QStringLiteral("mapper1234")));
    QVERIFY(showPage());
    QCOMPARE(buttons(), all("enabled"));
    const int lit = addButtonBrightness();
    QVERIFY2(dim >= 0 && dim * 10 < lit * 7, qPrintable(QStringLiteral("disabled %1, enabled %2").arg(dim).arg(lit)));

    QVERIFY(switchUser(QStringLiteral("oper"), QStringLiteral("oper1234")));
    QVERIFY(showPage());
    QCOMPARE(buttons(), all("disabled"));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.users << tqtest::OperatorSetup::User{QStringLiteral("oper"), QStringLiteral("oper1234"), 2, {}}
                << tqtest::OperatorSetup::User{QStringLiteral("mapper"), QStringLiteral("mapper1234"), 2,
                                               {QStringLiteral("emap")}};
    return tqtest::runOperatorTest<TestEmapOperatorGl>(argc, argv, setup);
}
#include "tst_emap_operator_gl.moc"
