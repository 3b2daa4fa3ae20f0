// One operator-facing event: a text and the local time it was made.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

class QStandardItem;

class Model_Event : public QObject
{
    Q_OBJECT
public:
    Model_Event(const QString& text, QObject* parent = nullptr);

    // Two new items: the time as "yyyy-MM-dd hh:mm:ss", then the text.
    QList<QStandardItem*> toRowItems() const;

    QString text;
    QDateTime time;
};
