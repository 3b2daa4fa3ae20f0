// The user page: the users the logged-in user may see (itself and everyone
// below it) with Add, Modify and Delete as its rights allow. Add and Modify
// open the user dialog; Delete removes the selected users with every user
// below them.
#pragma once

#include <PageKind.h>

#include <QFrame>

class QItemSelection;
class QItemSelectionModel;
class TQUser;
class Ui_Widget_AccountManagement;

class Widget_AccountManagement : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_AccountManagement(QWidget* parent = nullptr);
    ~Widget_AccountManagement() override;

    // The window whose tab row shows the page.
    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }

    Ui_Widget_AccountManagement* form() const { return ui; }

public slots:
    void curuserChangeRes();
    void addAccountResponse();
    void modifyAccountResponse();
    void deleteAccountResponse();
    void selectionChangedResponse(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void Init();
    void CreateConnection();
    void AccountManagementRightCheck();
    void SetStyle();
    void InitText();

    bool addAllowed() const;
    bool deleteAllowed(const QList<TQUser*>& users) const;
    QList<TQUser*> selectedUsers() const;

    Ui_Widget_AccountManagement* ui;
    QItemSelectionModel* m_selection = nullptr;
};
