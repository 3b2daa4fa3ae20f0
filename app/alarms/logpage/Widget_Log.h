// The log page: the alarm, operation and system logs of the local database
// searched by user, kind, place and time span, with a backup of the rows to
// an XML file and a view of such a file.
//
// The filters cascade: the main type lists its sub types, the sub type's
// level enables the place filters, the group lists its devices and the
// device its channels. Search never queries by itself: it writes the
// log-search row, and the writer's wrLogComplete() runs searchLogs(), so
// every search finds its own row.
#pragma once

#include <PageKind.h>
#include <TQLogTypes.h>

#include <QDateTime>
#include <QFrame>

#include <optional>

namespace Ui {
class Widget_Log;
}

class TQGroup;
class TQGroupDevice;
class TQLogsModel;

class Widget_Log : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_Log(QWidget* parent = nullptr);
    ~Widget_Log() override;

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* parent) { setHostWindow(parent); }

    TQLogsModel* logsModel() const { return m_model; }
    Ui::Widget_Log* form() const { return ui; }

    // What one search asks of the log tables; TQLogNoId for a filter not
    // chosen.
    struct SearchArgs
    {
        qint64 userId = TQLogNoId;
        qint64 groupId = TQLogNoId;
        qint64 groupDeviceId = TQLogNoId;
        qint64 groupChannelId = TQLogNoId;
        int subTypeIndex = 0;
        QDateTime start;
        QDateTime end;
        int mainType = 0;
    };
    // The filters as they stand; nothing when one names a user, group,
    // group device or channel that cannot be searched (the search then ends
    // with an empty table).
    std::optional<SearchArgs> searchArgs() const;

    // Writes the table to the file (the backup's own name, suffix included);
    // false, with a toast, when the file cannot be made or written.
    bool backupTo(const QString& path);
    // Shows the rows of a backup file; false when it cannot be read or is
    // not well-formed XML, leaving the table as it was.
    bool viewBackup(const QString& path);

public slots:
    void searchLogs();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void logTypeCurrentIndexChangedRes(int index);
    void logSubTypeCurrentIndexChangedRes(int index);
    void groupCurrentIndexChangedRes(int index);
    void groupDeviceCurrentIndexChangedRes(int index);
    void searchBtnOnClicked();
    void backupBtnOnClicked();
    void importBtnOnClicked();
    void curuserChangeRes();

private:
    void Init();
    void SetStyle();
    void createConnect();
    void InitText();
    void LogRightCheck();
    void applyLevel();

    static TQGroup* groupNamed(const QString& name);
    static TQGroupDevice* deviceNamed(TQGroup* group, const QString& name);

    Ui::Widget_Log* ui;
    TQLogsModel* m_model = nullptr;
};
