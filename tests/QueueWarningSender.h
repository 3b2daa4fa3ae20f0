// A signal whose argument type the meta-object compiler sees only declared,
// as a header of the program might: Qt cannot queue it.
#pragma once

#include <QObject>

struct Undeclared;

class QueueWarningSender : public QObject
{
    Q_OBJECT
signals:
    void sent(Undeclared* value);
};
