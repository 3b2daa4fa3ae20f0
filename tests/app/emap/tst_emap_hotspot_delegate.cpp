// The e-map channel tree's delegate: the row's icon and decoration size from
// the model's e-map role, by the value's type.
#include "TqItemDelegateForHotSpot.h"

#include <TQGroupsModel.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

// Checks what the e-map tree's delegate makes of a row, once through the style option it fills in
// and once through the pixels it paints. This subclass makes initStyleOption callable from the
// test, so decoration() can read the resulting icon and size directly. noFocusFrame() needs only
// the public paint() and uses the delegate class itself.
class Delegate : public TqItemDelegateForHotSpot
{
public:
    using TqItemDelegateForHotSpot::initStyleOption;
};

QPixmap filled(const QSize& size, Qt::GlobalColor colour)
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}

} // namespace

class TstEmapHotspotDelegate : public QObject
{
    Q_OBJECT
private slots:
    void decoration_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("colour"); // of the icon's centre; 0: the row's own icon
        QTest::newRow("pixmap") << QVariant(filled(QSize(30, 20), Qt::red)) << QSize(30, 20) << qRgb(255, 0, 0);
        // A colour has no size of its own, so it fills the 16 x 16 already set in the option.
        QTest::newRow("colour") << QVariant(QColor(Qt::blue)) << QSize(16, 16) << qRgb(0, 0, 255);
        // QIcon does not enlarge a pixmap, so a 10 x 12 icon asked for at 16 x 16 stays 10 x 12
        // and the decoration size follows it.
        QTest::newRow("icon, smaller than the size")
            << QVariant(QIcon(filled(QSize(10, 12), Qt::green))) << QSize(10, 12) << qRgb(0, 255, 0);
        QImage image(40, 8, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QTest::newRow("image") << QVariant(image) << QSize(40, 8) << qRgb(255, 255, 0);
        QTest::newRow("text leaves the row's icon") << QVariant(QStringLiteral("x")) << QSize(16, 16) << QRgb(0);
        QTest::newRow("nothing leaves the row's icon") << QVariant() << QSize(16, 16) << QRgb(0);
    }
    void decoration()
    {
        QFETCH(QVariant, value);
        QFETCH(QSize, size);
        QFETCH(QRgb, colour);
        QStandardItemModel model;
        auto* item = new QStandardItem(QStringLiteral("CH1"));
        // The row's own icon is black, which is 0 once alpha is masked off. That is how the rows
        // with colour 0 recognise it.
        item->setIcon(QIcon(filled(QSize(16, 16), Qt::black)));
        item->setData(value, TQGroupsModel::EmapDecorationRole);
        model.appendRow(item);
        QTreeView view;
        view.setModel(&model);
        Delegate delegate;
        QStyleOptionViewItem opt;
        opt.initFrom(&view);
        opt.widget = &view;
        // The starting size, which a value that is no picture or colour must leave alone.
        opt.decorationSize = QSize(16, 16);
        opt.state = QStyle::State_Enabled;
        delegate.initStyleOption(&opt, model.index(0, 0));
        QVERIFY(opt.features & QStyleOptionViewItem::HasDecoration);
        QCOMPARE(opt.decorationSize, size);
        const QImage drawn = opt.icon.pixmap(size).toImage();
        // The mask drops alpha, so opaque red 0xffff0000 compares as 0xff0000.
        const QRgb centre = drawn.pixel(drawn.width() / 2, drawn.height() / 2) & 0xffffff;
        QCOMPARE(centre, colour ? colour & 0xffffff : QRgb(0));
    }

    // No focus frame is drawn on the e-map tree.
    void noFocusFrame()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("CH1")));
        QTreeView view;
        view.setModel(&model);
        TqItemDelegateForHotSpot delegate;
        QStyleOptionViewItem opt;
        opt.initFrom(&view);
        opt.widget = &view;
        opt.rect = QRect(0, 0, 100, 20);
        // The two paintings differ only in State_HasFocus, and both images start out white, so any
        // difference in pixels would come from the focus state.
        opt.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        QImage withFocus(100, 20, QImage::Format_ARGB32);
        withFocus.fill(Qt::white);
        QPainter p1(&withFocus);
        delegate.paint(&p1, opt, model.index(0, 0));
        // The painter is ended before its image is compared.
        p1.end();
        opt.state = QStyle::State_Enabled;
        QImage without(100, 20, QImage::Format_ARGB32);
        without.fill(Qt::white);
        QPainter p2(&without);
        delegate.paint(&p2, opt, model.index(0, 0));
        p2.end();
        QCOMPARE(withFocus, without);
    }
};

QTEST_MAIN(TstEmapHotspotDelegate)
#include "tst_emap_hotspot_delegate.moc"
