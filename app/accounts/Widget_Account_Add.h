// The add and modify user dialog content: the user's type, name and
// password, and its rights, which a rights editor shows and edits in the
// dialog's rights list, channel tree and device list.
#pragma once

#include <UserRightsEditor.h>
#include <Widget_DialogBase.h>

#include <QList>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QTreeWidgetItem;
class TQUser;
class Ui_Widget_Account_Add;

class Widget_Account_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    // A null user opens the add dialog, another the modify dialog of that
    // user (the dialog works on a copy; the users model's record is changed
    // through the model).
    explicit Widget_Account_Add(TQUser* user, QWidget* parent = nullptr);
    ~Widget_Account_Add() override;

    void setDefaultFouce();

    Ui_Widget_Account_Add* form() const { return m_pUi; }
    bool passwordOnly() const;
    QListWidget* deviceList() const { return m_pDeviceList; }
    QListWidget* blankList() const { return m_pBlankList; }
    const QList<QTreeWidgetItem*>& channelItems() const;
    const QList<QListWidgetItem*>& deviceItems() const;
    static UserRightsEditor::ChannelItemData* channelData(const QTreeWidgetItem* item);
    // The rights row showing the right of this text number, or null.
    QListWidgetItem* rowOfText(int textNumber) const;

private slots:
    void save();
    void myselfPassChange(const QString& pass);

private:
    void initTreeWidgetListwidget();
    void Init();
    void CreateConnection();
    void SetStyle();
    void InitText();

    bool saveAdd(const QString& name, const QString& password);
    bool saveModify(const QString& password);
    void refuse(QWidget* focus, QWidget* at, int text);

    Ui_Widget_Account_Add* m_pUi;
    std::unique_ptr<TQUser> m_pUser; // the edited user's copy; null when adding
    bool m_twoLevel = false;
    QListWidget* m_pDeviceList = nullptr;
    QListWidget* m_pBlankList = nullptr;
    // Destroyed before the views it is connected to.
    std::unique_ptr<UserRightsEditor> m_rights;
};
