// The file-management page over a stored group tree and real day folders:
// what a search finds for each selection and option, the tree's state, the
// delete question and what a delete removes, and Save As of one and of
// several files.
#include "GroupTreeFixture.h"
#include "LocalFilesTestEnv.h"

#include <CaptureSearchWidget.h>
#include <FileManagementAsk.h>
#include <FileSearch.h>
#include <LocalFilesServices.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <TQPictureView.h>
#include <TQTreeModel.h>
#include <TqComboBox.h>
#include <VideoSearchWidget.h>
#include <Widget_FileManagement.h>
#include <Window_Main.h>

#include <Dialog_Base.h>
#include <TqFileComboBox.h>
#include <Widget_Menu_OpenPicture.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <TqDateTimeEdit.h>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Answers for the operator and remembers what was asked.
class Operator : public FileManagementAsk
{
public:
    bool confirmDelete(const QString& message) override
    {
        asked << message;
        return yes;
    }
    bool chooseSaveFile(const QString& folder, const QStringList& filters, QString& path, QString& filter) override
    {
        startFolder = folder;
        offered = filters;
        path = savePath;
        filter = saveFilter;
        return yes;
    }
    bool chooseSaveFolder(const QString& folder, QString& chosen) override
    {
        startFolder = folder;
        chosen = saveFolder;
        return yes;
    }

    bool yes = true;
    QStringList asked;
    QString startFolder;
    QStringList offered;
    QString savePath;
    QString saveFilter;
    QString saveFolder;
};

// The player the main window would keep: remembers what it was asked to
// play.
class PlayerStandIn : public Widget_DialogBase, public LocalVideoPlayer
{
public:
    void setFileName(const QString& file, quint64 time) override { played << QString("%1 @%2").arg(file).arg(time); }
    void closeRsp() override {}
    static QStringList played;
};
QStringList PlayerStandIn::played;

class Players : public ShellDialogs
{
public:
    bool offersVideoPlayer() const override { return true; }
    Widget_DialogBase* makeVideoPlayer() override { return new PlayerStandIn; }
};

const QDate kDay(2026, 3, 5);

QDateTime at(int hour)
{
    return QDateTime(kDay, QTime(hour, 0, 0));
}

} // namespace

class TstFileManagement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void searchBySelection();
    void removedDevicesOption();
    void deleteMessage_data();
    void deleteMessage();
    void deleteRemovesWhatWasAgreed();
    void saveTarget_data();
    void saveTarget();
    void saveAsOneFile();
    void saveAsSeveralFiles();
    void recordingOpensInThePlayer();
    void pictureOpensInTheViewer();
    void pageIsRegistered();

private:
    static bool showPage(Widget_FileManagement& page)
    {
        page.resize(1200, 800);
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }
    // Searches the shown panel of the page for a tree item over the day.
    void search(Widget_FileManagement& page, const QModelIndex& item);
    void select(TQPictureView* view, const QList<int>& positions);
    QModelIndex groupIndex() const { return services->groups()->index(0, 0); }
    QModelIndex deviceIndex(int d) const { return services->groups()->index(d, 0, groupIndex()); }
    QModelIndex channelIndex(int d, int c) const { return services->groups()->index(c, 0, deviceIndex(d)); }
    TQGroupChannel* channel(int d, int c) const
    {
        return static_cast<TQGroupChannel*>(services->groups()->objectPointFromIndex(channelIndex(d, c)));
    }

    std::unique_ptr<treefix::TreeTestEnv> db;
    std::unique_ptr<LocalFilesTestEnv> files;
    std::unique_ptr<treefix::TreeServices> services;
    Operator op;
    std::unique_ptr<TQSeamPart<FileManagementAsk>> opPart;
    Players players;
    std::unique_ptr<TQSeamPart<ShellDialogs>> playersPart;
    // Pictures: D1 ch2 at 10:00, D2 ch1 at 11:00, D1 ch1 at 12:00, and one
    // of a device the tree no longer holds.
    QString d1c2, d2c1, d1c1, gone;
};

void TstFileManagement::initTestCase()
{
    db = std::make_unique<treefix::TreeTestEnv>();
    files = std::make_unique<LocalFilesTestEnv>(false);
    const qint64 g = treefix::storeGroup("Yard", 0);
    const qint64 dev1 = treefix::storeDevice("Gate", "127.0.0.1", 6001, 2);
    const qint64 dev2 = treefix::storeDevice("Shed", "127.0.0.1", 6002, 1);
    treefix::placeDevice("Gate", dev1, g, 0, 2);
    treefix::placeDevice("Shed", dev2, g, 1, 1);
    services = std::make_unique<treefix::TreeServices>();
    QVERIFY(services->groups());
    QCOMPARE(services->groups()->rowCount(groupIndex()), 2);
    opPart = std::make_unique<TQSeamPart<FileManagementAsk>>(&op);
    playersPart = std::make_unique<TQSeamPart<ShellDialogs>>(&players);
}

void TstFileManagement::cleanupTestCase()
{
    playersPart.reset();
    opPart.reset();
    delete Window_Main::localVideoPlayer();
    services.reset();
    files.reset();
    db.reset();
}

void TstFileManagement::init()
{
    QDir(files->picture()).removeRecursively();
    QDir(files->video()).removeRecursively();
    QDir().mkpath(files->picture());
    QDir().mkpath(files->video());
    auto picture = [](TQGroupChannel* ch, int hour) {
        const QString path = FileSearch::getCaptureFileName(at(hour), ch, FileSearch::LiveCapture);
        return LocalFilesTestEnv::writeFile(path, "picture " + path.toUtf8()) ? path : QString();
    };
    d1c2 = picture(channel(0, 1), 10);
    d2c1 = picture(channel(1, 0), 11);
    d1c1 = picture(channel(0, 0), 12);
    gone = files->picture() + "/20260305/Old_CH1_2_999_998_20260305130000.png";
    QVERIFY(LocalFilesTestEnv::writeFile(gone, "gone"));
    QVERIFY(!d1c2.isEmpty() && !d2c1.isEmpty() && !d1c1.isEmpty());
    op = Operator();
    PlayerStandIn::played.clear();
    LocalFilesTestEnv::closeToasts();
}

void TstFileManagement::search(Widget_FileManagement& page, const QModelIndex& item)
{
    auto* panel = qobject_cast<FileSearchWidget*>(page.tabs()->currentWidget());
    panel->startEdit()->setDateTime(at(0));
    panel->endEdit()->setDateTime(at(23));
    if (item.isValid())
        emit page.tree()->clicked(item);
    panel->searchButton()->click();
}

void TstFileManagement::select(TQPictureView* view, const QList<int>& positions)
{
    for (int p : positions)
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, view->cellRect(p).center());
}

void TstFileManagement::searchBySelection()
{
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    TQPictureView* view = page.picturePanel()->browser();

    // Nothing selected: the browser keeps what it shows.
    view->addFiles({"/kept.png"});
    search(page, QModelIndex());
    QCOMPARE(view->files(), QStringList{"/kept.png"});

    // A group: its devices in the tree's order, Gate before Shed.
    search(page, groupIndex());
    const QStringList found = view->files();
    QCOMPARE(found.size(), 3);
    QCOMPARE(QSet<QString>(found.cbegin(), found.cbegin() + 2), (QSet<QString>{d1c1, d1c2}));
    QCOMPARE(found.last(), d2c1);
    QCOMPARE(page.picturePanel()->selectionTexts(),
             (QStringList{"Yard", LoadStringFromID(109), LoadStringFromID(110)}));

    search(page, deviceIndex(1));
    QCOMPARE(view->files(), QStringList{d2c1});
    QCOMPARE(page.picturePanel()->selectionTexts(), (QStringList{"Yard", "Shed", LoadStringFromID(110)}));
    search(page, channelIndex(0, 1));
    QCOMPARE(view->files(), QStringList{d1c2});
    QCOMPARE(page.picturePanel()->selectionTexts(), (QStringList{"Yard", "Gate", "Gate-2"}));

    // The span counts: a day without files finds nothing.
    auto* panel = page.picturePanel();
    panel->startEdit()->setDateTime(at(0).addDays(1));
    panel->endEdit()->setDateTime(at(23).addDays(1));
    panel->searchButton()->click();
    QVERIFY(view->files().isEmpty());
}

void TstFileManagement::removedDevicesOption()
{
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    emit page.tree()->clicked(channelIndex(0, 0));

    page.picturePanel()->optionBox()->setCurrentIndex(1);
    const QString none = LoadStringFromID(93);
    QCOMPARE(page.picturePanel()->selectionTexts(), (QStringList{none, none, none}));
    QVERIFY(!page.tree()->isEnabled());
    search(page, QModelIndex());
    QCOMPARE(page.picturePanel()->browser()->files(), QStringList{gone});

    // The record tab keeps option 0: the tree is enabled there only.
    page.tabs()->setCurrentIndex(1);
    QVERIFY(page.tree()->isEnabled());
    page.tabs()->setCurrentIndex(0);
    QVERIFY(!page.tree()->isEnabled());

    // Back to option 0: the last tree click applies again.
    page.picturePanel()->optionBox()->setCurrentIndex(0);
    QVERIFY(page.tree()->isEnabled());
    QCOMPARE(page.picturePanel()->selectionTexts(), (QStringList{"Yard", "Gate", "Gate-1"}));
    QVERIFY(page.picturePanel()->browser()->files().isEmpty());
}

void TstFileManagement::deleteMessage_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("playing");
    QTest::addColumn<QString>("message");
    const QString three = LoadStringFromID(107).arg(3);
    QTest::newRow("3 files, 2 playing") << 3 << 2 << LoadStringFromID(105) + three;
    QTest::newRow("3 files, 1 playing") << 3 << 1 << three;
    QTest::newRow("3 files, none playing") << 3 << 0 << three;
    QTest::newRow("3 files, all playing") << 3 << 3 << LoadStringFromID(104) + three;
    QTest::newRow("1 of 1 playing") << 1 << 1 << LoadStringFromID(106) + LoadStringFromID(107).arg(1);
}

void TstFileManagement::deleteMessage()
{
    QFETCH(int, selected);
    QFETCH(int, playing);
    QFETCH(QString, message);
    QCOMPARE(FileSearchWidget::deleteMessage(selected, playing), message);
}

void TstFileManagement::deleteRemovesWhatWasAgreed()
{
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    search(page, groupIndex());
    TQPictureView* view = page.picturePanel()->browser();
    const QStringList shown = view->files();
    select(view, {0, 2});
    const QStringList chosen{shown[0], shown[2]};

    // Two of them play in local playback windows.
    TQTreeModel* tree = TQTreeModel::getInstance();
    _Local_WndInfo* slot = tree->wndInfo(5);
    QVERIFY(slot);
    slot->files = new QList<_Local_recfile_info_t>{{chosen[0], {}, {}}, {chosen[1], {}, {}}};
    tree->addVideoFremAndChannelIndexpair(3, 5);

    op.yes = false;
    page.deleteButton()->click();
    QCOMPARE(op.asked, QStringList{LoadStringFromID(104) + LoadStringFromID(107).arg(2)});
    QVERIFY(QFile::exists(chosen[0]) && QFile::exists(chosen[1]));
    QCOMPARE(view->files(), shown);

    op.yes = true;
    page.deleteButton()->click();
    tree->removeVideoFremAndChannelIndexpair(3, -1);
    QVERIFY(!QFile::exists(chosen[0]) && !QFile::exists(chosen[1]));
    QVERIFY(QFile::exists(shown[1]) && QFile::exists(gone));
    QCOMPARE(view->files(), QStringList{shown[1]});

    // A recording goes with its snapshot; another file beside it stays.
    const QString record = FileSearch::getRecordFileName(at(9), channel(0, 0), FileSearch::LiveRecord);
    QVERIFY(LocalFilesTestEnv::writeFile(record, "record"));
    const QString snapshot = FileSearch::getRecordSnapName(record);
    QVERIFY(LocalFilesTestEnv::writeFile(snapshot, "snapshot"));
    const QString other = QFileInfo(record).absolutePath() + "/other.jpg";
    QVERIFY(LocalFilesTestEnv::writeFile(other, "other"));
    page.tabs()->setCurrentIndex(1);
    search(page, groupIndex());
    TQPictureView* records = page.recordPanel()->browser();
    QCOMPARE(records->files(), QStringList{record});
    select(records, {0});
    page.deleteButton()->click();
    QVERIFY(!QFile::exists(record));
    QVERIFY(!QFile::exists(snapshot));
    QVERIFY(QFile::exists(other));
    QVERIFY(records->files().isEmpty());
}

void TstFileManagement::saveTarget_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("target");
    QTest::newRow("name without suffix") << "/out/x" << "*.png" << "/out/x.png";
    QTest::newRow("name with the suffix") << "/out/x.png" << "*.png" << "/out/x.png";
    QTest::newRow("suffix in capitals") << "/out/x.PNG" << "*.png" << "/out/x.PNG";
    QTest::newRow("another suffix") << "/out/x.jpg" << "*.png" << "/out/x.jpg.png";
    QTest::newRow("recording as avi") << "/out/clip" << "*.avi" << "/out/clip.avi";
    QTest::newRow("nothing chosen") << "" << "*.png" << "";
}

void TstFileManagement::saveTarget()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, target);
    QCOMPARE(FileSearchWidget::saveTarget(chosen, filter), target);
}

void TstFileManagement::saveAsOneFile()
{
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    search(page, channelIndex(0, 1));
    select(page.picturePanel()->browser(), {0});

    const QString out = files->home() + "/saved";
    QDir().mkpath(out);
    op.savePath = out + "/x";
    op.saveFilter = "*.png";
    page.saveAsButton()->click();
    QCOMPARE(op.startFolder, QFileInfo(d1c2).absolutePath());
    QCOMPARE(op.offered, (QStringList{"*.jpg", "*.png", "*.bmp", "*.tiff"}));
    QCOMPARE(LocalFilesTestEnv::readFile(out + "/x.png"), LocalFilesTestEnv::readFile(d1c2));

    // The file's own path: nothing is copied, nothing is said.
    op.savePath = d1c2;
    page.saveAsButton()->click();
    QCOMPARE(LocalFilesTestEnv::readFile(d1c2), QByteArray("picture " + d1c2.toUtf8()));

    // An existing destination stays and is reported.
    QVERIFY(LocalFilesTestEnv::writeFile(out + "/y.png", "mine"));
    op.savePath = out + "/y.png";
    page.saveAsButton()->click();
    QCOMPARE(LocalFilesTestEnv::readFile(out + "/y.png"), QByteArray("mine"));
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(4301).arg(1).arg(1)});
    LocalFilesTestEnv::closeToasts();

    // An empty name: text 101, nothing copied.
    op.savePath.clear();
    page.saveAsButton()->click();
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(101)});
}

void TstFileManagement::saveAsSeveralFiles()
{
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    search(page, groupIndex());
    TQPictureView* view = page.picturePanel()->browser();
    select(view, {0, 1, 2});
    const QString out = files->home() + "/many";
    QDir().mkpath(out);
    op.saveFolder = out;
    page.saveAsButton()->click();
    for (const QString& f : view->files())
        QCOMPARE(LocalFilesTestEnv::readFile(out + "/" + QFileInfo(f).fileName()), LocalFilesTestEnv::readFile(f));

    op.saveFolder.clear();
    page.saveAsButton()->click();
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(103)});
}

void TstFileManagement::recordingOpensInThePlayer()
{
    const QString record = FileSearch::getRecordFileName(at(8), channel(1, 0), FileSearch::LiveRecord);
    QVERIFY(LocalFilesTestEnv::writeFile(record, "record"));
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    page.tabs()->setCurrentIndex(1);
    search(page, deviceIndex(1));
    TQPictureView* view = page.recordPanel()->browser();
    QCOMPARE(view->files(), QStringList{record});
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->cellRect(0).center());
    QCOMPARE(PlayerStandIn::played, QStringList{record + " @0"});
    QVERIFY(Window_Main::localVideoPlayer()->isVisible());
    Window_Main::localVideoPlayer()->hide();
}

void TstFileManagement::pictureOpensInTheViewer()
{
    QImage red(64, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(d1c1));
    QVERIFY(red.scaled(32, 32).save(d1c2));
    Widget_FileManagement page(services->groups(), nullptr);
    QVERIFY(showPage(page));
    search(page, deviceIndex(0));
    TQPictureView* view = page.picturePanel()->browser();
    const QStringList shown = view->files();
    QCOMPARE(shown.size(), 2);

    // A single click before the viewer exists opens nothing.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0).center());
    QVERIFY(!page.picturePanel()->viewerFrame());
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->cellRect(0).center());
    Dialog_Base* frame = page.picturePanel()->viewerFrame();
    QVERIFY(frame && frame->isVisible());
    QCOMPARE(frame->size(), QSize(800, 600));
    QCOMPARE(page.picturePanel()->viewer()->fileBox()->currentText(), shown[0]);
    // While it is shown a single click shows the clicked picture there.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(1).center());
    QCOMPARE(page.picturePanel()->viewer()->fileBox()->currentText(), shown[1]);
    QCOMPARE(page.picturePanel()->viewer()->fileBox()->count(), 1);
    frame->hide();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0).center());
    QCOMPARE(page.picturePanel()->viewer()->fileBox()->currentText(), shown[1]);
}

void TstFileManagement::pageIsRegistered()
{
    // The File button opens the page "file" through the catalogue.
    PageCatalog::clear();
    LocalFilesServices::install();
    const PageCatalog::Entry* entry = PageCatalog::find("file");
    QVERIFY(entry);
    QCOMPARE(entry->viewType, 7);
    QCOMPARE(entry->icon, QString("filemanagement"));
    QCOMPARE(entry->instanceLimit, 1);
    QCOMPARE(entry->title(), LoadStringFromID(1312));
    std::unique_ptr<QWidget> made(entry->create(nullptr));
    QVERIFY(qobject_cast<Widget_FileManagement*>(made.get()));
    QVERIFY(PageCatalog::kindOf(made.get()));
}

QTEST_MAIN(TstFileManagement)
#include "tst_file_management.moc"
