// The right tree of the virtual device editor: the virtual devices and
// their members. It edits copies of the stored virtual devices and devices
// of its own; what it decides about a stored device (delete it, rename it,
// drop a member) it leaves as marks on the stored device, which the receiver
// of the editor's result carries out. Unless the editor ends with Yes, the
// marks it set are taken back and its devices freed when it goes.
#pragma once

#include <QList>
#include <QPointer>
#include <QTreeWidget>

class TQDevice;

class TQVirtualDeviceTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TQVirtualDeviceTree(QWidget* parent = nullptr);
    ~TQVirtualDeviceTree() override;

    // Adds the device's channel (every channel for -1) to the current
    // virtual device; the number of members added or a refusal below 0.
    int Import(TQDevice* device, int channel, bool report);
    void ImportAll(QList<TQDevice*> devices);
    // The editor's devices in tree order; after Yes the receiver owns them.
    QList<TQDevice*> GetVirtualDevsList() const { return m_devices; }
    // Off at Yes: the devices and the marks are the receiver's from then on.
    void setRollback(bool on) { m_rollback = on; }

    // The text of a member: the channel text, the real device's name (empty
    // when it is gone) and the number shown.
    static QString memberLabel(const TQDevice* real, int number);

public slots:
    void OnAddDev();
    void OnModify();
    void OnDelete();

private:
    // A mark set on a stored device, with what it held before.
    struct Mark
    {
        enum Kind { Delete, Rename, Member } kind;
        QPointer<TQDevice> device;
        qint64 memberId = -1;
        bool flag = false;
        QString name;
    };
    void markDeleted(TQDevice* stored);
    void markRenamed(TQDevice* stored, const QString& name);
    void markMemberDeleted(TQDevice* stored, qint64 memberId);
    void takeBackMarks();

    QTreeWidgetItem* addDeviceItem(TQDevice* shown, const QString& name, bool online);
    void addMemberItem(QTreeWidgetItem* parent, TQDevice* real, int channel, int number);
    bool nameTaken(const QString& name) const;
    // Takes top-level item p with its children out and frees its entry.
    void dropEntry(int p);

    QList<TQDevice*> m_devices;
    QList<Mark> m_marks;
    bool m_rollback = true;
};
