/*
 * Keeps the events in order of arrival and mirrors them into an item model with the newest on top.
 * The list is the lasting record; the model's rows can be rebuilt from it at any time.
 */
#include "Model_Events.h"

#include "CXmlLanguage.h"
#include "Model_Event.h"

#include <QStandardItemModel>

Model_Events::Model_Events(QObject* parent)
    : QObject(parent)
    , model(new QStandardItemModel(this))
{
}

void Model_Events::addEvent(const QString& text)
{
    auto* event = new Model_Event(text, this);
    m_events.append(event);
    model->insertRow(0, event->toRowItems());
}

void Model_Events::refresh()
{
    // This drops the header items along with the rows, so both are made again below.
    model->clear();
    auto* timeHeader = new QStandardItem(LoadStringFromID(345));
    auto* textHeader = new QStandardItem(LoadStringFromID(346));
    timeHeader->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textHeader->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model->setHorizontalHeaderItem(0, timeHeader);
    model->setHorizontalHeaderItem(1, textHeader);
    // Inserting each at row 0 reverses the list: A, B, C is shown as C, B, A, matching addEvent.
    for (const Model_Event* event : m_events)
        model->insertRow(0, event->toRowItems());
}
