// Downloads the recordings one playback window found for its day: by files
// (ticked rows, one after another) or by a time span on that day (every
// recording that shares a second with it, clipped to it). Progress per file,
// the size of the selection and the free space of the download folder are
// shown; the download state of each recording lives in the ruler's list and
// outlives the dialog.
#pragma once

#include "DownloadSpan.h"

#include <Widget_DialogBase.h>

#include <QDateTime>
#include <QList>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class TQGroupChannel;
class TqDateTimeEdit;
struct _TQ_DOWNLOAD_;

class Widget_Playback_FileDownload : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The parent must be the playback window that opens the dialog.
    Widget_Playback_FileDownload(TQGroupChannel* channel, QWidget* parent);
    ~Widget_Playback_FileDownload() override;

    bool isRunning() const { return m_running; }
    bool byDate() const { return m_byDate; }
    QTableWidget* table() const { return m_table; }
    QString selectionSizeText() const;
    QString freeSpaceText() const;
    QString countText() const;
    int barValue() const;
    QPushButton* button(const QString& name) const;
    TqDateTimeEdit* spanStart() const { return m_start; }
    TqDateTimeEdit* spanEnd() const { return m_end; }
    QCheckBox* spanBox() const { return m_spanBox; }

public slots:
    void slot();
    void slot_1();
    void changeTest(QTableWidgetItem* item);
    void selectionChanged();
    void checkAllstate();
    void download();
    void stopdownload();
    void cancel();
    void timeOut();
    bool GetFileNumAndSize(QDateTime endTime);

protected:
    void customEvent(QEvent* event) override;

private:
    void buildForm();
    void fillTable();
    void setRowState(int row, int state);
    void setRunning(bool running);
    bool startFile(int index, const RecordDetailRsp& request, const QDateTime& fileTime);
    void stopCurrentFile();
    void finishFile(bool complete);
    void* connection() const;

    QStackedWidget* m_stack = nullptr;
    QTableWidget* m_table = nullptr;
    QCheckBox* m_headerBox = nullptr;
    QCheckBox* m_spanBox = nullptr;
    TqDateTimeEdit* m_start = nullptr;
    TqDateTimeEdit* m_end = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_selectionSize = nullptr;
    QLabel* m_freeSpace = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_filesButton = nullptr;
    QPushButton* m_dateButton = nullptr;
    QTimer* m_timer = nullptr;

    TQGroupChannel* m_channel;
    QList<_recfile_info_t>* m_records = nullptr;
    QDate m_day;
    bool m_byDate = false;
    bool m_running = false;
    bool m_downloading = false;
    bool m_toldUnreachable = false; // said once a run
    // Where the file downloading goes, and where the run's finished files
    // went: the end of the run names the folder.
    QString m_currentPath;
    QString m_savedFolder;
    int m_current = -1;
    _TQ_DOWNLOAD_* m_handle = nullptr;
    RecordDetailRsp m_request{}; // read by the download task while it runs
    DownloadStatus::Tracker m_tracker;
    DownloadSpan::Plan m_plan;
    QDateTime m_spanFrom;
    QDateTime m_spanTo;
    int m_total = 0;
    int m_started = 0;
    bool m_filling = false;
};
