/*
 * Stamps a text with the time of construction, so rows built later still show when the event was
 * made.
 */
#include "Model_Event.h"

#include <QStandardItem>

Model_Event::Model_Event(const QString& eventText, QObject* parent)
    : QObject(parent)
    , text(eventText)
    , time(QDateTime::currentDateTime())
{
}

// The items belong to the caller until a model takes them.
QList<QStandardItem*> Model_Event::toRowItems() const
{
    return {new QStandardItem(time.toString("yyyy-MM-dd hh:mm:ss")), new QStandardItem(text)};
}
