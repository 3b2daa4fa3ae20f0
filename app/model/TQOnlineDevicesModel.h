// The devices that answered a LAN search, one row per answer in arrival
// order. Each answer becomes an unsaved TQDevice owned by the model (id -1,
// never logged in) that the search page hands to the add-device dialog.
#pragma once

#include <TqTableModel.h>

#include <QList>
#include <QStringList>

#include <functional>

class TQDevice;
struct SearchDevRsp;

class TQOnlineDevicesModel : public TqTableModel
{
    Q_OBJECT
public:
    enum Column { NumberColumn, StoredColumn, AddressColumn, PortColumn, ChannelsColumn, ColumnCount };

    explicit TQOnlineDevicesModel(QObject* parent = nullptr);
    ~TQOnlineDevicesModel() override;

    // Reloads the column titles from the language texts.
    void init();
    // Appends a row for one answer.
    void addDevice(const SearchDevRsp* answer);
    // Deletes every device; views forget all rows.
    void clearModel();
    // The row's device; null for an invalid index or one of another model.
    TQDevice* devFromIndex(const QModelIndex& index) const;

    // Whether a stored device has the same address and port; by default the
    // devices model answers (no devices model: never).
    void setStoredCheck(std::function<bool(TQDevice*)> check);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool isStored(TQDevice* device) const;

    QList<TQDevice*> m_devices;
    QStringList m_titles;
    std::function<bool(TQDevice*)> m_storedCheck;
};
