// The rights of one user on one device: a row of TDeviceRight.
#pragma once

#include <QObject>

class TQDeviceRight : public QObject
{
    Q_OBJECT
public:
    explicit TQDeviceRight(QObject* parent = nullptr);
    // Copies the four fields; no parent.
    TQDeviceRight(const TQDeviceRight& other);
    TQDeviceRight(const TQDeviceRight& other, QObject* parent);
    TQDeviceRight& operator=(const TQDeviceRight& other);

    void initSuperRight(qint64 userID, qint64 deviceID);   // both rights granted
    void initDefaultRight(qint64 userID, qint64 deviceID); // both refused

    qint64 UserID = -1;
    qint64 DeviceID = -1; // the TDevice row id
    bool DeviceConfig = false;
    bool Dualtalk = false;
};
