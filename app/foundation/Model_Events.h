// The process-wide list of operator-facing events, shown newest first as a
// two-column item model (time, text).
#pragma once

#include <QList>
#include <QObject>

class Model_Event;
class QStandardItemModel;

class Model_Events : public QObject
{
    Q_OBJECT
public:
    explicit Model_Events(QObject* parent = nullptr);

    void addEvent(const QString& text);
    // Rebuilds the item model with its header texts.
    void refresh();

    const QList<Model_Event*>& events() const { return m_events; }
    QStandardItemModel* model;

private:
    QList<Model_Event*> m_events;
};
