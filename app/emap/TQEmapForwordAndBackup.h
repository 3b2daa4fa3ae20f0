// The back and forward history of what the e-map page showed: map IDs, and
// -1 for the map list. It opens nothing itself; entries whose map was
// deleted meanwhile are passed over.
#pragma once

#include <QObject>
#include <QStack>

class TQEMapsModel;

class TQEmapForwordAndBackup : public QObject
{
    Q_OBJECT
public:
    // Returned by backup() and forword() when there is nowhere to go.
    static constexpr int Nowhere = -2;
    static constexpr int MapList = -1;

    explicit TQEmapForwordAndBackup(TQEMapsModel* model, QObject* parent = nullptr);

    // Sets the entry shown now; the owner calls it before anything else.
    void setFirstCurData(int entry);
    void setTQEMapsModel(TQEMapsModel* model) { m_model = model; }
    int curData() const { return m_current; }
    bool canBackup() const { return !m_back.isEmpty(); }
    bool canForword() const { return !m_forward.isEmpty(); }

    // Records a newly shown entry; the forward steps are forgotten.
    void pushData(int entry);
    // Step back or forward to the nearest entry that can still be shown;
    // Nowhere when there is none. Both change the history even then.
    int backup();
    int forword();

    // For tests and diagnostics: the stacks, bottom first.
    QList<int> backStack() const { return m_back; }
    QList<int> forwardStack() const { return m_forward; }

private:
    bool isValid(int entry) const;

    QStack<int> m_back;
    QStack<int> m_forward;
    TQEMapsModel* m_model; // not owned
    int m_current = MapList;
};
