#include "Widget_AddEmap.h"
#include "ui_Widget_AddEmap.h"

#include "EmapPictureChooser.h"
#include "EmapPictureFiles.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQPicLable.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQSeam.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QToolTip>

#include <cstdio>

namespace Files = EmapPictureFiles;

namespace {

// A chosen or typed picture must be a picture the program can show: a
// readable file whose content an image reader takes (a typed path may name
// anything).
bool readable(const QString& path)
{
    EmapPictureFiles::allowLargePictures();
    QImageReader reader(path);
    return reader.canRead();
}

} // namespace

Widget_AddEmap::Widget_AddEmap(TQEMapsModel* model, QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui_Widget_AddEmap)
    , m_model(model)
{
    ui->setupUi(this);
    InitText();
    CreateConnection(false);
}

Widget_AddEmap::Widget_AddEmap(TQEMapsModel* model, TQPicLable* picLable, QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui_Widget_AddEmap)
    , m_model(model)
    , m_picLable(picLable)
{
    ui->setupUi(this);
    InitText();
    CreateConnection(true);
    initEmap();
}

Widget_AddEmap::~Widget_AddEmap()
{
    qDeleteAll(m_newMaps);
    delete ui;
}

void Widget_AddEmap::CreateConnection(bool modify)
{
    connect(ui->m_pAddEmap, &QPushButton::clicked, this, modify ? &Widget_AddEmap::modifyEmap : &Widget_AddEmap::addEmap);
    connect(ui->toolButton, &QToolButton::clicked, this, &Widget_AddEmap::showFileDialog);
    connect(ui->m_pCancel, &QPushButton::clicked, this, &Widget_AddEmap::cancelAddEmap);
}

void Widget_AddEmap::InitText()
{
    ui->label->setText(LoadStringFromID(830));
    ui->label_2->setText(LoadStringFromID(829));
    ui->toolButton->setText(LoadStringFromID(836));
    ui->m_pAddEmap->setText(LoadStringFromID(1498));
    ui->m_pCancel->setText(LoadStringFromID(1496));
}

void Widget_AddEmap::initEmap()
{
    const TQEmap* map = m_picLable ? m_picLable->getEmap() : nullptr;
    if (!map)
        return;
    ui->lineEdit->setText(map->Name);
    ui->m_pEmapPath->setText(map->Path);
}

QList<TQEmap*> Widget_AddEmap::takeNewMaps()
{
    return std::exchange(m_newMaps, {});
}

void Widget_AddEmap::showHint(QWidget* field, int text)
{
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), LoadStringFromID(text), field);
}

void Widget_AddEmap::showFileDialog()
{
    QStringList files;
    if (!TQSeam<EmapPictureChooser>::one().choosePictures(files))
        return;
    m_chosen = files;
    if (!m_chosen.isEmpty())
        ui->m_pEmapPath->setText(m_chosen.first());
}

void Widget_AddEmap::addEmap()
{
    const QString name = ui->lineEdit->text();
    if (name.isEmpty()) {
        showHint(ui->lineEdit, 832);
        return;
    }
    if (m_model && m_model->checkEmapNameDul(name)) {
        showHint(ui->lineEdit, 831);
        return;
    }
    const QString path = ui->m_pEmapPath->text();
    if (path.isEmpty()) {
        showHint(ui->m_pEmapPath, 833);
        return;
    }
    // A path typed or changed by hand stands for itself alone; the files
    // of the file dialog are taken while the field shows the first of them.
    const QStringList sources = !m_chosen.isEmpty() && m_chosen.first() == path ? m_chosen : QStringList{path};
    for (const QString& source : sources) {
        if (!readable(source)) {
            showHint(ui->m_pEmapPath, 4311);
            return;
        }
    }

    // The file names come from the typed name made safe; the maps keep the
    // name as typed.
    const QString stem = Files::safeStem(name);
    const bool several = sources.size() > 1;
    QStringList made;
    for (int i = 0; i < sources.size(); ++i) {
        const QString& source = sources.at(i);
        if (!QDir().mkpath(Files::folder())) {
            Msg() << LoadStringFromID(834);
            break;
        }
        const QString wanted = several ? stem + QStringLiteral("(%1)").arg(i) : stem;
        // Never another map's picture, nor one made a moment ago.
        const QString target = Files::freeTarget(wanted, Files::safeSuffix(source), m_model, made);
        if (!Files::isInFolder(target))
            break;
        if (QFile::exists(target))
            QFile::remove(target); // a leftover that no map uses
        if (!Files::copyPicture(source, target)) {
            Msg() << LoadStringFromID(835);
            break;
        }
        made.append(target);
        auto* map = new TQEmap(name + QStringLiteral("(%1)").arg(i), target);
        m_newMaps.append(map);
        emit doneRequest(ResultAccepted, map);
    }
}

bool Widget_AddEmap::replaceOwnPicture(const QString& source, const QString& target)
{
    // The new copy is made beside the old one and renamed over it, so a
    // failed copy leaves the map its picture.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!Files::copyPicture(source, part))
        return false;
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void Widget_AddEmap::modifyEmap()
{
    if (ui->m_pEmapPath->text().isEmpty()) {
        Msg() << LoadStringFromID(827);
        return;
    }
    const TQEmap* map = m_picLable ? m_picLable->getEmap() : nullptr;
    if (!map)
        return;
    const QString name = ui->lineEdit->text();
    // A path other than the map's own picture is a new picture, chosen or
    // typed; a path in the program's folder (its own copies) changes
    // nothing but the name.
    const QString source = ui->m_pEmapPath->text();
    const bool newPicture = QDir::cleanPath(source) != QDir::cleanPath(map->Path)
        && !source.startsWith(Files::settingsFolder() + QLatin1Char('/'));
    if (!newPicture) {
        auto* changed = new TQEmap(*map);
        changed->Name = name;
        emit doneRequest(ResultAccepted, changed);
        return;
    }

    if (!readable(source)) {
        showHint(ui->m_pEmapPath, 4311);
        return;
    }
    if (!QDir().mkpath(Files::folder())) {
        Msg() << LoadStringFromID(834);
        return;
    }
    const QString target = Files::folder() + QLatin1Char('/') + Files::safeStem(name) + QLatin1Char('.')
        + Files::safeSuffix(source);
    const bool own = QDir::cleanPath(target) == QDir::cleanPath(map->Path);
    bool copied = false;
    if (!QFile::exists(target))
        copied = Files::copyPicture(source, target);
    else if (own && !(m_model && m_model->isPictureUsed(target, map)))
        copied = replaceOwnPicture(source, target);
    if (!copied) {
        Msg() << LoadStringFromID(835);
        return;
    }
    if (!own)
        Files::removeUnusedPicture(map->Path, m_model, map);

    auto* changed = new TQEmap(*map);
    changed->Name = name;
    changed->Path = target;
    emit doneRequest(ResultAccepted, changed);
}

void Widget_AddEmap::cancelAddEmap()
{
    emit doneRequest(ResultCancel, nullptr);
}
