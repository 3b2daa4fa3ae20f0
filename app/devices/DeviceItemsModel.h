// The device items of the import page as an item model: a row per item, in
// display order, with the item's channel rows as its children. It holds the
// items (Widget_Device_Item) and reads everything it shows from them; the
// list view (Widget_Device_Items) changes them through it.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

#include <memory>
#include <vector>

class Widget_Device_Item;

class DeviceItemsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // What the view's drawing reads beside the display roles.
    enum Role {
        ItemRole = Qt::UserRole + 1, // the item (a device row and its channel rows)
        SelectedRole,                // the title bar shows the item selected
        StateIconRole,               // the item's state icon name
        ConnectedRole,               // a channel row's connection
    };

    explicit DeviceItemsModel(QObject* parent = nullptr);
    ~DeviceItemsModel() override;

    const QList<Widget_Device_Item*>& items() const { return m_items; }
    int positionOf(const Widget_Device_Item* item) const { return m_position.value(item, -1); }
    bool holds(const Widget_Device_Item* item) const { return m_position.contains(item); }

    // Appends items it takes over.
    void append(const QList<Widget_Device_Item*>& items);
    // Takes an item out; it is destroyed once control is back in the event
    // loop (it may be the item whose button is being handled).
    void remove(Widget_Device_Item* item);
    void removeAll();

    QModelIndex indexOf(const Widget_Device_Item* item) const;
    QModelIndex rowIndex(const Widget_Device_Item* item, int row) const;
    static Widget_Device_Item* itemOf(const QModelIndex& index);

    // An item's rows are made anew with this count, and are made.
    void rowsAboutToChange(const Widget_Device_Item* item, int count);
    void rowsChanged(const Widget_Device_Item* item);
    // An item's look changed (title bar, rows' icons).
    void itemChanged(const Widget_Device_Item* item);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void renumberFrom(int position);
    void destroyLater(Widget_Device_Item* item);

    QList<Widget_Device_Item*> m_items;
    QHash<const Widget_Device_Item*, int> m_position;
    // An item whose rows change: the rows it had until the change is made.
    const Widget_Device_Item* m_changing = nullptr;
    int m_changingRows = 0;
    std::vector<std::unique_ptr<Widget_Device_Item>> m_gone;
};
