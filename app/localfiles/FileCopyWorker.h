// Copies one file at a time on the copy dialog's thread. An existing
// destination is never overwritten and counts as failed.
#pragma once

#include <QObject>
#include <QString>

class FileCopyWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Copies a regular file to a new file with the source's permissions;
    // false (and no destination left behind) when it cannot.
    static bool copyFile(const QString& from, const QString& to);

public slots:
    void doCopy(const QString& from, const QString& to);

signals:
    void copyFinished(bool copied);
};
