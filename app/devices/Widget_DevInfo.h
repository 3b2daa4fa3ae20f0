// The device information page: asks every device placed in a group for its
// self-description over HTTP and lists the answers in one tree (per device
// its names, address, ports, disks and channels). The address and port of
// each request come from the device's own network record.
#pragma once

#include <PageKind.h>

#include <QFrame>
#include <QList>

class DeviceInfoQuery;
class QKeyEvent;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTreeWidget;
class TQDevice;
class TQGroup;

class Widget_DevInfo : public QFrame, public PageKind
{
    Q_OBJECT
public:
    static constexpr int HttpTimeoutMs = 10000;

    explicit Widget_DevInfo(QWidget* parent = nullptr);
    ~Widget_DevInfo() override;

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }

    QPushButton* searchButton() const { return m_search; }
    QTreeWidget* tree() const { return m_tree; }
    QNetworkAccessManager* manager() const { return m_manager; }

public slots:
    void OnOKButtonClic();
    void openGroupRequest(TQGroup* group);
    void HttpreplyFinished(QNetworkReply* reply);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sendRequest(int position, bool ok, const QByteArray& record);

    QPushButton* m_search;
    QTreeWidget* m_tree;
    QNetworkAccessManager* m_manager;
    DeviceInfoQuery* m_query;
    // The devices of the click under way, in the order of their requests.
    QList<TQDevice*> m_pending;
};
