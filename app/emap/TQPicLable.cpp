/*
 * Loads a map's picture from its path into the label, and turns a left double click into a request
 * to open that map. The map's isOpen flag is the shared state: it is checked and set here, but not
 * cleared here. A failed load returns early, so the previous pixmap stays.
 */
#include "TQPicLable.h"

#include "EmapPictureFiles.h"

#include "TQEmap.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>

TQPicLable::TQPicLable(TQEmap* map, QWidget* parent)
    : QLabel(parent)
    , m_map(map)
{
}

void TQPicLable::setImageSize(int width, int height)
{
    if (!m_map)
        return;
    if (!QFileInfo::exists(m_map->Path)) {
        Msg() << LoadStringFromID(474);
        return;
    }
    EmapPictureFiles::allowLargePictures();
    QImageReader reader(m_map->Path);
    const QImage image = reader.read();
    if (image.isNull()) {
        Msg() << LoadStringFromID(473);
        return;
    }
    // The aspect ratio is given up: (200, 0) yields 200 x 200 whatever the picture's shape.
    const QSize size(width, height == 0 ? width : height);
    setPixmap(QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void TQPicLable::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_map)
        return;
    if (m_map->isOpen) {
        Msg() << LoadStringFromID(530);
        return;
    }
    // Set before the signal, so a further double click during the opening gets the message instead
    // of a second request.
    m_map->isOpen = true;
    emit editPiclableRequest(this, false);
}
