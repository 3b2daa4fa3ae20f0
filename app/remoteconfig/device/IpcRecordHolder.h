// The channel record a dialog of the IP channel page hands back with result
// 1, as the frame's result object; the page takes it and frees it.
#pragma once

#include <QByteArray>
#include <QObject>

class IpcRecordHolder : public QObject
{
    Q_OBJECT
public:
    explicit IpcRecordHolder(QByteArray record, QObject* parent = nullptr)
        : QObject(parent), record(std::move(record))
    {
    }

    QByteArray record;
};
