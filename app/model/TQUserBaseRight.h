// The seven global rights of a user, kept in its TUser row.
#pragma once

#include <QObject>

class TQUserBaseRight : public QObject
{
    Q_OBJECT
public:
    explicit TQUserBaseRight(QObject* parent = nullptr);
    // Copies the flags and takes the source's parent.
    TQUserBaseRight(const TQUserBaseRight& other);
    TQUserBaseRight(const TQUserBaseRight& other, QObject* parent);
    TQUserBaseRight& operator=(const TQUserBaseRight& other);

    bool DeviceOP = false;
    bool GroupOP = false;
    bool LogOP = false;
    bool EmapOP = false;
    bool LocalRecordSchuOP = false;
    bool AlarmConfig = false;
    bool GetReportOP = false;
};
