/*
 * Shows a text or a saved file for a limited time and opens the file or its folder on a click.
 * setText() stores the kind and text, fills the labels and starts the timer; the stored values
 * later decide what a click on the picture does. Hovering holds the timer, and its timeout closes
 * and deletes the toast.
 */
#include "Widget_Popup.h"

#include "FileSuffixes.h"
#include "Picture_label.h"
#include "TQSeam.h"
#include "UrlOpener.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

Widget_Popup::Widget_Popup(QWidget* parent, int msec)
    : QWidget(parent)
    , m_pictureLabel(new Picture_label(this))
    , m_textLabel(new QLabel(this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName("tooltip");
    setFixedSize(200, 150);
    setWindowFlags(Qt::ToolTip);

    m_pictureLabel->setCursor(Qt::PointingHandCursor);
    m_pictureLabel->setScaledContents(true);
    connect(m_pictureLabel, &Picture_label::openFileReq, this, &Widget_Popup::openFile);

    m_textLabel->setCursor(Qt::PointingHandCursor);
    m_textLabel->setWordWrap(true);
    m_textLabel->setStyleSheet("color:white;");
    // Makes the link clickable; QLabel then emits linkActivated, as it opens links itself only
    // when told to with setOpenExternalLinks().
    m_textLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_textLabel, &QLabel::linkActivated, this, &Widget_Popup::openFolder);

    m_layout->setSpacing(2);
    m_layout->setContentsMargins(20, 10, 20, 10);
    m_layout->addWidget(m_pictureLabel, 1);
    m_layout->addWidget(m_textLabel);

    m_closeTimer.setInterval(msec);
    connect(&m_closeTimer, &QTimer::timeout, this, &Widget_Popup::closeResponse);
}

QSize Widget_Popup::sizeHint() const
{
    return QSize(200, 150);
}

QString Widget_Popup::linkFor(const QString& path) const
{
    // 160 is the fixed width of 200 less the side margins of 20 each. Only the visible text is
    // shortened; the href keeps the full path, which openFolder() needs.
    const QString shown = QFontMetrics(QApplication::font()).elidedText(path, Qt::ElideRight, 160);
    // Escaped, so a path holding quotes or markup stays one link to itself.
    return QString("<a style=\"color:green;\" href=\"%1\">%2</a>")
        .arg(path.toHtmlEscaped(), shown.toHtmlEscaped());
}

bool Widget_Popup::setText(const QString& text, int kind)
{
    m_kind = kind;
    m_text = text;
    // "D:/a.b/Shot.JPG" gives "jpg". Without a dot lastIndexOf() returns -1, so the whole text is
    // taken as the suffix.
    const QString suffix = text.mid(text.lastIndexOf('.') + 1).toLower();

    switch (kind) {
    case PlainText:
        m_pictureLabel->hide();
        m_textLabel->setText(text);
        break;
    case SnapshotFile:
        // On a refusal the labels stay as they were and the timer is not started, but the kind and
        // text are already stored.
        if (!FileSuffixes::captureSuffixs().contains(suffix))
            return false;
        m_textLabel->setText(linkFor(text));
        m_picture = QPixmap(text);
        m_pictureLabel->setPixmap(m_picture);
        break;
    case RecordFile:
        if (!FileSuffixes::recordSuffixs().contains(suffix))
            return false;
        m_textLabel->setText(linkFor(text));
        // The picture is a separate image whose name is derived from the record's; if it cannot be
        // loaded, the pixmap is null.
        m_picture = QPixmap(FileSuffixes::recordSnapName(text));
        m_pictureLabel->setPixmap(m_picture);
        break;
    case ExportedFile:
        if (!FileSuffixes::fileSuffixs().contains(suffix))
            return false;
        m_pictureLabel->hide();
        m_textLabel->setText(linkFor(text));
        break;
    default:
        return false;
    }
    m_closeTimer.start();
    return true;
}

void Widget_Popup::enterEvent(QEnterEvent* event)
{
    m_closeTimer.stop();
    QWidget::enterEvent(event);
}

void Widget_Popup::leaveEvent(QEvent* event)
{
    // Starts the full interval again, not what was left of it when the mouse came in.
    m_closeTimer.start();
    QWidget::leaveEvent(event);
}

void Widget_Popup::closeResponse()
{
    m_closeTimer.stop();
    // The timer is a repeating one; stopped and disconnected, it cannot run this a second time
    // before the deferred deletion. deleteLater() requires a toast created with new.
    disconnect(&m_closeTimer, &QTimer::timeout, this, &Widget_Popup::closeResponse);
    close();
    deleteLater();
}

void Widget_Popup::openFile()
{
    QString path = m_text;
    path.replace('\\', '/');
    // The other two kinds hide the picture, so they have nothing to open here.
    if (m_kind == RecordFile)
        emit openVideoRequest(path, 0);
    else if (m_kind == SnapshotFile)
        TQSeam<UrlOpener>::one().openUrl(QUrl::fromLocalFile(path));
}

void Widget_Popup::openFolder(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    // Desktops have no common "reveal this file" request: open its folder.
    TQSeam<UrlOpener>::one().openUrl(QUrl::fromLocalFile(QFileInfo(p).absolutePath()));
}
