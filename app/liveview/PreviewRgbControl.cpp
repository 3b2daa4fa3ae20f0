/*
 * Connects a colour panel to the colour writer of the tile it was opened for. open stores the
 * tile, prepares the panel and starts a read; the writer's signals then bring messages and values
 * back to the panel. Slider changes and the default button travel the other way, as writes and
 * restores. Each request goes through writer(), which also keeps the signal connections on the
 * right writer.
 */
#include "PreviewRgbControl.h"

#include "PreviewRgbPanel.h"
#include "PreviewVideo.h"

#include <CXmlLanguage.h>

#include <QPoint>

PreviewRgbControl::PreviewRgbControl(Texts texts, QObject* parent)
    : QObject(parent), m_texts(texts), m_panel(new PreviewRgbPanel)
{
    m_panel->setObjectName(QStringLiteral("rgbPanel"));
    m_panel->setFixedSize(PanelWidth, PanelHeight);
    m_panel->hide();
    connect(m_panel, &PreviewRgbPanel::refreshRgbRequest, this, &PreviewRgbControl::doRgbRefresh);
    connect(m_panel, &PreviewRgbPanel::resetRgbRequest, this, &PreviewRgbControl::doRgbResetDefault);
}

PreviewRgbControl::~PreviewRgbControl()
{
    // The panel has no parent widget, so nothing else deletes it.
    delete m_panel;
}

LiveColourWriter* PreviewRgbControl::writer()
{
    // m_tile is a QPointer and turns null when the tile is destroyed; later requests from a panel
    // still showing then end here.
    if (!m_tile)
        return nullptr;
    LiveColourWriter* w = LiveColourWriter::forTile(m_tile);
    follow(w);
    return w;
}

void PreviewRgbControl::follow(LiveColourWriter* writer)
{
    // Returning early for the same writer matters: connecting again would deliver each of its
    // signals twice.
    if (m_writer == writer)
        return;
    // The panel shows one tile's results; another tile's runs go on unseen.
    if (m_writer)
        disconnect(m_writer, nullptr, this, nullptr);
    m_writer = writer;
    if (!writer)
        return;
    connect(writer, &LiveColourWriter::batchStarted, this, &PreviewRgbControl::showBatchStarted);
    connect(writer, &LiveColourWriter::batchFinished, this, &PreviewRgbControl::showBatchFinished);
    connect(writer, &LiveColourWriter::valuesRead, this, &PreviewRgbControl::showValuesRead);
}

void PreviewRgbControl::open(PreviewVideo* tile, PreviewVideoFrame* cell, const QPoint& pos)
{
    // Must be set before writer() below, which looks up the writer through this member.
    m_tile = tile;
    m_panel->setTargetCell(cell);
    // Without a cell the range would stay at what the panel last showed: a
    // camera's values above 63 would be clamped, and the next slider move
    // would write them back clamped.
    m_panel->setTargetChannel(cell || !tile ? nullptr : tile->channel());
    m_panel->move(pos);
    m_panel->show();
    LiveColourWriter* w = writer();
    if (!w) {
        // Without a tile, the previous writer is dropped so that its late results do not appear on
        // this panel.
        follow(nullptr);
        return;
    }
    w->read(LiveColourWriter::targetOf(tile));
}

void PreviewRgbControl::doRgbRefresh()
{
    LiveColourWriter* w = writer();
    if (!w)
        return;
    // All five values are sent together, even if the operator moved a single slider.
    LiveColourWriter::Values v;
    m_panel->getRgbValue(v.colour, v.brightness, v.contrast, v.saturation, v.sharpness);
    w->write(LiveColourWriter::targetOf(m_tile), v);
}

void PreviewRgbControl::doRgbResetDefault()
{
    LiveColourWriter* w = writer();
    if (!w)
        return;
    w->restoreDefaults(LiveColourWriter::targetOf(m_tile));
}

void PreviewRgbControl::showBatchStarted(LiveColourWriter::Kind kind)
{
    switch (kind) {
    case LiveColourWriter::Kind::Read: m_panel->setMessage(LoadStringFromID(m_texts.reading)); break;
    case LiveColourWriter::Kind::Write: m_panel->setMessage(LoadStringFromID(m_texts.writing)); break;
    case LiveColourWriter::Kind::RestoreDefaults:
        m_panel->setMessage(LoadStringFromID(m_texts.restoring));
        break;
    }
}

void PreviewRgbControl::showBatchFinished(LiveColourWriter::Kind kind)
{
    switch (kind) {
    case LiveColourWriter::Kind::Read: m_panel->setMessage(LoadStringFromID(m_texts.read)); break;
    case LiveColourWriter::Kind::Write: m_panel->setMessage(LoadStringFromID(m_texts.written)); break;
    case LiveColourWriter::Kind::RestoreDefaults:
        m_panel->setMessage(LoadStringFromID(m_texts.restored));
        break;
    }
}

void PreviewRgbControl::showValuesRead(const PreviewVideo::ColourRecord& r, bool, bool superseded)
{
    // The operator moved a slider since the read went out: the panel
    // already shows what the device is about to get.
    if (superseded)
        return;
    // Only the lowest two bits go to the panel as the range code, so 0x05 is passed on as 1.
    m_panel->setRgbValue(r.colour, r.brightness, r.contrast, r.saturation, r.sharpness, r.range & 0x03);
}
