#include "Widget_Menu_OpenPicture.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <TQAppSettings.h>
#include <TqFileComboBox.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kShownWidth = 800;
constexpr int kShownHeight = 550;

} // namespace

Widget_Menu_OpenPicture::Widget_Menu_OpenPicture(QObject* associated, QWidget* parent)
    : Widget_DialogBase(associated, parent)
{
    setObjectName(QStringLiteral("Widget_Menu_OpenPicture"));
    // Every owner shows it in a frame of 800 x 600: the frame's border and
    // title bar take 2 x 32 of that, and the frame takes its content's size.
    setFixedSize(798, 568);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 10);
    m_pSelectPicture = new TqFileComboBox(this);
    m_pSelectPicture->setObjectName(QStringLiteral("m_pSelectPicture"));
    m_pSelectPicture->setFixedHeight(25);
    m_pSelectPicture->setFixedWidth(550);
    row->addWidget(m_pSelectPicture);
    row->addStretch();
    layout->addLayout(row);
    m_showPictureLabel = new QLabel(this);
    m_showPictureLabel->setObjectName(QStringLiteral("showPictureLabel"));
    // The frame's size is fixed: a picture as wide as the frame must not
    // push it wider.
    m_showPictureLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_showPictureLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_showPictureLabel, 1);
    Init();
    connect(m_pSelectPicture, &QComboBox::currentIndexChanged, this, &Widget_Menu_OpenPicture::OpenFile);
}

void Widget_Menu_OpenPicture::Init()
{
    m_pSelectPicture->setFileMode(QFileDialog::ExistingFile);
    m_pSelectPicture->setTitle(LoadStringFromID(1066));
    m_pSelectPicture->setCurrentDir(TQAppSettings::instance()->filePicture.value());
    QString filter;
    for (const QString& suffix : FileSearch::captureSuffixs())
        filter += QStringLiteral("*.") + suffix + QLatin1Char(' ');
    m_pSelectPicture->setNameFilter(filter);
}

QSize Widget_Menu_OpenPicture::shownSize(const QSize& picture)
{
    if (picture.isEmpty())
        return QSize();
    QSize shown = picture.scaled(kShownWidth, INT_MAX, Qt::KeepAspectRatio);
    if (shown.height() > kShownHeight)
        shown = picture.scaled(INT_MAX, kShownHeight, Qt::KeepAspectRatio);
    return shown;
}

void Widget_Menu_OpenPicture::openNewPicture(const QString& path)
{
    {
        // The shifts of the current entry while the box is rearranged would
        // each load a picture.
        const QSignalBlocker blocker(m_pSelectPicture);
        m_pSelectPicture->insertItem(0, QIcon(), path);
        if (m_pSelectPicture->count() >= 2)
            m_pSelectPicture->removeItem(m_pSelectPicture->count() - 1);
        m_pSelectPicture->setCurrentIndex(0);
    }
    OpenFile();
}

void Widget_Menu_OpenPicture::OpenFile()
{
    const QString text = m_pSelectPicture->currentText();
    const int dot = int(text.lastIndexOf(QLatin1Char('.')));
    const QString suffix = dot < 0 ? text : text.mid(dot + 1);
    if (text.isEmpty() || !FileSearch::captureSuffixs().contains(suffix.toLower())) {
        const QSignalBlocker blocker(m_pSelectPicture);
        if (m_pSelectPicture->count() > 0)
            m_pSelectPicture->removeItem(0);
        m_showPictureLabel->clear();
        return;
    }
    // A picture that cannot be read clears the label rather than leave the
    // previous one under the new name.
    if (!m_picture.load(text)) {
        m_picture = QPixmap();
        m_showPictureLabel->clear();
        return;
    }
    const QSize size = shownSize(m_picture.size());
    m_showPictureLabel->setPixmap(m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
