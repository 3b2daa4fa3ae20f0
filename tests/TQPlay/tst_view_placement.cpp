// Which part of a view the window's video surface draws: the view's
// rectangle less what its parents clip and the widgets stacked after it, at
// every level up to the window, cover. A scene is its widgets in the order
// they are made, so later ones stack above earlier ones of the same parent.
#include <ViewPlacement.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

enum class Kind { View, Plain, Hidden, NotPainting, OwnWindow, Surface };

struct Item {
    Kind kind;
    QRect rect;
    int parent = -1; // an earlier item; -1 the window
};
using Scene = QList<Item>;

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestViewPlacement : public QObject {
    Q_OBJECT

private slots:
    void exposedRegion_data();
    void exposedRegion();
};

void TestViewPlacement::exposedRegion_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QRegion>("expected");
    const QRect view(10, 10, 100, 80);
    QTest::newRow("alone: whole") << Scene{{Kind::View, view}} << QRegion(view);
    QTest::newRow("a widget stacked after covers its part")
        << Scene{{Kind::View, view}, {Kind::Plain, QRect(60, 10, 100, 80)}} << QRegion(10, 10, 50, 80);
    QTest::newRow("a widget stacked before covers nothing")
        << Scene{{Kind::Plain, QRect(60, 10, 100, 80)}, {Kind::View, view}} << QRegion(view);
    QTest::newRow("a hidden widget covers nothing")
        << Scene{{Kind::View, view}, {Kind::Hidden, QRect(60, 10, 100, 80)}} << QRegion(view);
    QTest::newRow("a widget that does not paint covers nothing")
        << Scene{{Kind::View, view}, {Kind::NotPainting, QRect(60, 10, 100, 80)}} << QRegion(view);
    QTest::newRow("a window of its own covers nothing")
        << Scene{{Kind::View, view}, {Kind::OwnWindow, QRect(0, 0, 300, 200)}} << QRegion(view);
    QTest::newRow("the surface above covers nothing")
        << Scene{{Kind::View, view}, {Kind::Surface, QRect(0, 0, 400, 300)}} << QRegion(view);
    QTest::newRow("clipped to its parent")
        << Scene{{Kind::Plain, QRect(0, 0, 50, 50)}, {Kind::View, view, 0}} << QRegion(10, 10, 40, 40);
    QTest::newRow("a widget stacked after its parent covers it")
        << Scene{{Kind::Plain, QRect(0, 0, 200, 200)}, {Kind::View, view, 0}, {Kind::Plain, QRect(0, 50, 200, 20)}}
        << QRegion(view).subtracted(QRect(0, 50, 200, 20));
    QTest::newRow("a widget in its parent, moved with it, covers its part")
        << Scene{{Kind::Plain, QRect(20, 20, 200, 200)}, {Kind::View, view, 0}, {Kind::Plain, QRect(0, 0, 30, 30), 0}}
        << QRegion(30, 30, 100, 80).subtracted(QRect(20, 20, 30, 30));
    QTest::newRow("covered whole: nothing")
        << Scene{{Kind::View, view}, {Kind::Plain, QRect(0, 0, 200, 200)}} << QRegion();
}

void TestViewPlacement::exposedRegion()
{
    QFETCH(Scene, scene);
    QFETCH(QRegion, expected);
    QWidget window;
    window.resize(400, 300);
    std::vector<QWidget*> made;
    QWidget* view = nullptr;
    QWidget* surface = nullptr;
    for (const Item& item : scene) {
        QWidget* parent = item.parent < 0 ? &window : made.at(size_t(item.parent));
        auto* w = new QWidget(parent, item.kind == Kind::OwnWindow ? Qt::Tool : Qt::WindowFlags());
        w->setGeometry(item.rect);
        w->setVisible(item.kind != Kind::Hidden);
        w->setUpdatesEnabled(item.kind != Kind::NotPainting);
        if (item.kind == Kind::View)
            view = w;
        if (item.kind == Kind::Surface)
            surface = w;
        made.push_back(w);
    }
    // The surface covers the window; one made first lies under every view.
    if (!surface) {
        surface = new QWidget(&window);
        surface->setGeometry(window.rect());
        surface->lower();
    }
    window.show();
    QVERIFY(view && view->isVisible());
    const QRect rect(view->mapTo(&window, QPoint(0, 0)) - surface->pos(), view->size());
    QCOMPARE(ViewPlacement::exposedRegion(&window, surface, view, rect), expected);
}

QTEST_MAIN(TestViewPlacement)
#include "tst_view_placement.moc"
