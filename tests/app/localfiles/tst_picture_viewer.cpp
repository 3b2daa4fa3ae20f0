// The picture viewer: the size a picture is shown at, suffixes in any case,
// and what the file box keeps.
#include "LocalFilesTestEnv.h"

#include <TqFileComboBox.h>
#include <Widget_Menu_OpenPicture.h>

#include <QImage>
#include <QLabel>
#include <QTest>

class TstPictureViewer : public QObject
{
    Q_OBJECT
private slots:
    void shownSize_data();
    void shownSize();
    void fileBox();

private:
    // Shared by all tests and rows of this class, so pictures written by one are still there for
    // the next; each uses its own file names.
    LocalFilesTestEnv env;
};

// Pictures are scaled to fit 800 x 550 with their proportions kept, small ones enlarged. The
// tighter side decides: 1920 x 1080 gives 1080 x 800 / 1920 = 450, within 550, so the width rules.
void TstPictureViewer::shownSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << "png" << QSize(800, 450);
    QTest::newRow("400 x 200 enlarged") << QSize(400, 200) << "png" << QSize(800, 400);
    QTest::newRow("300 x 600 by its height") << QSize(300, 600) << "png" << QSize(275, 550);
    // Here the height rules: 1600 x 550 / 1200 = 733.3, shown as 733.
    QTest::newRow("suffix in capitals") << QSize(1600, 1200) << "PNG" << QSize(733, 550);
    QTest::newRow("jpg") << QSize(640, 480) << "jpg" << QSize(733, 550);
    QTest::newRow("bmp") << QSize(1000, 500) << "bmp" << QSize(800, 400);
}

void TstPictureViewer::shownSize()
{
    QFETCH(QSize, picture);
    QFETCH(QString, suffix);
    QFETCH(QSize, shown);
    const QString path = QString("%1/shot_%2x%3.%4")
                             .arg(env.picture())
                             .arg(picture.width())
                             .arg(picture.height())
                             .arg(suffix);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The format is named outright, so the file content doesn't depend on how the suffix is
    // written.
    QVERIFY(image.save(path, suffix.toLower() == "jpg" ? "JPG" : suffix.toUpper().toLatin1().constData()));

    Widget_Menu_OpenPicture viewer;
    viewer.openNewPicture(path);
    QCOMPARE(viewer.pictureLabel()->pixmap().size(), shown);
    QCOMPARE(viewer.fileBox()->count(), 1);
}

void TstPictureViewer::fileBox()
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString first = env.picture() + "/first.png";
    const QString second = env.picture() + "/second.png";
    QVERIFY(image.save(first));
    // scaled() ignores proportions by default, so this is really 200 x 50 and is shown four times
    // as large, at 800 x 200.
    QVERIFY(image.scaled(200, 50).save(second));

    Widget_Menu_OpenPicture viewer;
    viewer.openNewPicture(first);
    viewer.openNewPicture(second);
    // The second picture replaces the first entry instead of joining it.
    QCOMPARE(viewer.fileBox()->count(), 1);
    QCOMPARE(viewer.fileBox()->currentText(), second);
    QCOMPARE(viewer.pictureLabel()->pixmap().size(), QSize(800, 200));

    // Not a picture by its suffix: taken out of the box again, label cleared.
    const QString text = env.picture() + "/notes.txt";
    QVERIFY(LocalFilesTestEnv::writeFile(text, "hello"));
    viewer.openNewPicture(text);
    QCOMPARE(viewer.fileBox()->count(), 0);
    QVERIFY(viewer.pictureLabel()->pixmap().isNull());

    // A picture suffix on something unreadable clears the label too.
    viewer.openNewPicture(first);
    // Makes sure the label holds a picture again; otherwise the check after the broken file would
    // prove nothing.
    QVERIFY(!viewer.pictureLabel()->pixmap().isNull());
    const QString broken = env.picture() + "/broken.png";
    QVERIFY(LocalFilesTestEnv::writeFile(broken, "not a picture"));
    viewer.openNewPicture(broken);
    QVERIFY(viewer.pictureLabel()->pixmap().isNull());
    // Unlike notes.txt, this file stays in the box: the suffix decides about the entry, the
    // decoding only about the label.
    QCOMPARE(viewer.fileBox()->currentText(), broken);
}

QTEST_MAIN(TstPictureViewer)
#include "tst_picture_viewer.moc"
