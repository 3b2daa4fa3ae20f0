// The schedule half of the local record page: the channel tree with the
// record-schedule check boxes, the strategy list with New and Delete, and
// for the selected strategy its file switch time, stream type and the eight
// week boards (every day, Monday to Sunday). Leaving a strategy stores its
// boards; Save stores the strategy, its boards and every channel
// assignment.
#pragma once

#include <QFrame>
#include <QList>
#include <QTreeView>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class TQGroupsModel;
class TQLocalRecordStrategy;
class TQRecordScheModelManager;
class Widget_RecordSche_time;

// The schedule page's channel tree; a class of its own for the style sheet.
class TQRecordScheTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;
};

class Widget_local_record_schedule : public QFrame
{
    Q_OBJECT
public:
    // The manager and the groups model default to the process's.
    explicit Widget_local_record_schedule(QWidget* parent = nullptr, TQRecordScheModelManager* manager = nullptr,
                                          TQGroupsModel* groups = nullptr);
    ~Widget_local_record_schedule() override;

    // Writes the week rows of a strategy from the enabled boards; 0 when
    // done, -1 when the old rows could not be deleted or the id is -1.
    int SaveStrategyByStrateId(qint64 id);

    // For tests and the page that holds this one.
    QListWidget* strategyList() const { return m_pPolyceList; }
    TQRecordScheTreeView* treeView() const { return m_pTreeView; }
    Widget_RecordSche_time* board(int weekDay) const { return m_boards.at(weekDay); }
    QCheckBox* dayBox(int weekDay) const { return weekDay == 0 ? m_pEveryDay : m_dayBoxes.at(weekDay - 1); }
    QCheckBox* mainStreamBox() const { return m_mainStream; }
    QCheckBox* subStreamBox() const { return m_subStream; }
    QLineEdit* switchTimeField() const { return m_switchTime; }
    QPushButton* newButton() const { return m_pNewStrategy; }
    QPushButton* deleteButton() const { return m_pDelStrategy; }
    QPushButton* saveButton() const { return m_SavePolyce; }
    // The delete confirmation's answer (0 yes); by default the question box.
    void setDeleteQuestion(std::function<int()> ask) { m_ask = std::move(ask); }

public slots:
    void clickTreeItemRes(const QModelIndex& index);
    void clickStrategyWidgetItem(QListWidgetItem* item);
    void CurItemChangedRes(QListWidgetItem* current, QListWidgetItem* previous);
    void stateChangedRes(int state);
    void everyDayClickedRes(int state);
    void newStrateGyResponse();
    void delStrateGyResponse();
    void SaveStrategyResponse();
    void SetStreamType();
    void curUserChangeRes();

private:
    void CreateWidget();
    void init();
    void createtimeQuantumFrame();
    void setStyles();
    void CreateConnection();
    void initRecordScheduleUserRight();
    void InitText();
    void initScheduleTimes(TQLocalRecordStrategy* strategy);
    void clearEditor();
    // Marks the tree for the strategy (null: none) and remembers it.
    void markTree(TQLocalRecordStrategy* strategy);
    void showFieldTip(int textId);
    bool listIsEmpty() const;

    TQRecordScheModelManager* m_manager;
    TQGroupsModel* m_groups;
    TQLocalRecordStrategy* m_marked = nullptr;
    std::function<int()> m_ask;

    TQRecordScheTreeView* m_pTreeView = nullptr;
    QListWidget* m_pPolyceList = nullptr;
    QPushButton* m_pNewStrategy = nullptr;
    QPushButton* m_pDelStrategy = nullptr;
    QPushButton* m_SavePolyce = nullptr;
    QToolButton* m_forward = nullptr;
    QFrame* m_p2 = nullptr;
    QGridLayout* m_grid = nullptr;
    QCheckBox* m_pEveryDay = nullptr;
    QList<QCheckBox*> m_dayBoxes; // Monday .. Sunday
    QList<Widget_RecordSche_time*> m_boards; // 0 every day, 1..7 Monday .. Sunday
    QCheckBox* m_mainStream = nullptr;
    QCheckBox* m_subStream = nullptr;
    QLineEdit* m_switchTime = nullptr;
    QLabel* m_switchBefore = nullptr;
    QLabel* m_switchAfter = nullptr;
    QLabel* m_streamLabel = nullptr;
    QWidget* m_groupBox = nullptr;
    QWidget* m_groupBox3 = nullptr;
};
