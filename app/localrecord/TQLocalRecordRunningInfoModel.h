// The table of local recording: one row per channel that belongs to a
// strategy, with where it sits, its strategy's stream, the schedule's
// verdict and the last recording status reported for it, and a tick with
// which the operator switches the recording of several channels on or off.
// Rows stay grouped by group and by device in the order they first came,
// and by channel number within a device. GUI thread only; the worker's
// reports arrive queued.
#pragma once

#include "LocalRecordResult.h"

#include <TqTableModel.h>

#include <QList>
#include <QMap>
#include <QStringList>

class TQGroupChannel;
class TQRecordScheModelManager;

class TQLocalRecordRunningInfoModel : public TqTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 9;

    // The process's table, over the process's schedule manager.
    static TQLocalRecordRunningInfoModel* getInstance();

    // A row saying "stopped" for every channel of the manager's strategies.
    explicit TQLocalRecordRunningInfoModel(TQRecordScheModelManager* manager, QObject* parent = nullptr);
    ~TQLocalRecordRunningInfoModel() override;

    // Adds the channel's row or updates it; takes the record over.
    void insertNewRow(TQGroupChannel* channel, LocalRecordResults* result);
    void removeitem(TQGroupChannel* channel);
    QList<TQGroupChannel*> channels() const { return m_rows; }

    // The header's tick picture: 0 none, 1 every row, 2 some rows ticked.
    void SetCheckState(int state);
    int headerCheckState() const { return m_headerState; }
    int GetChannelCheckState() const;
    // Switch scheduled recording of the ticked rows on or off; the worker
    // follows at its next evaluation. Text 502 when no row is ticked.
    void StartCheckedRecord();
    void StopCheckedRecord();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    // The recording worker's report. One about a channel deleted while the
    // report was under way is dropped.
    void localRecordStatusChanegeRes(TQGroupChannel* channel, LocalRecordResults* result);

private:
    int insertionRow(const TQGroupChannel* channel) const;
    void refreshAll();
    void recomputeHeader();
    void setStart(bool start);
    void channelDestroyed(QObject* object);

    TQRecordScheModelManager* m_manager;
    QList<TQGroupChannel*> m_rows; // not owned
    QMap<TQGroupChannel*, LocalRecordResults*> m_results; // owned
    QStringList m_titles;
    int m_headerState = 0;
};
