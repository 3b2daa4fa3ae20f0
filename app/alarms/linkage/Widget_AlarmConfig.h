// The alarm linkage configuration page: the strategies with New and Delete,
// the three panels of the shown strategy (motion, video loss, alarm input:
// snapshot, recording minutes, pop-up minutes, sound), Save, and the device
// tree whose check boxes assign channels to the shown strategy. Panel edits
// reach the database only through Save; tree checks change the channels at
// once and are written by Save.
#pragma once

#include <PageKind.h>

#include <QFrame>
#include <QList>

#include <functional>

class TQGroupsModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPushButton;
class QTreeView;
class TQAlarmConfig;
class TQAlarmConfigModelMng;
class TqFileComboBox;

class Widget_AlarmConfig : public QFrame, public PageKind
{
    Q_OBJECT
public:
    // One panel's controls; the video-loss panel has only the sound.
    struct Panel
    {
        QFrame* frame = nullptr;
        QCheckBox* capture = nullptr;
        QCheckBox* record = nullptr;
        QLineEdit* recordMinutes = nullptr;
        QCheckBox* popup = nullptr;
        QLineEdit* popupMinutes = nullptr;
        QCheckBox* sound = nullptr;
        TqFileComboBox* soundFile = nullptr;
        QLineEdit* snapshotCount = nullptr; // alarm input only, hidden
    };

    explicit Widget_AlarmConfig(QWidget* parent = nullptr, TQAlarmConfigModelMng* store = nullptr);
    ~Widget_AlarmConfig() override;

    void setParent1(QWidget* host) { setHostWindow(host); }
    QWidget* getParent1() const { return hostWindow(); }

    // The yes-or-cancel question of Delete (0 is Yes); tests answer it.
    void setQuestion(std::function<int(const QString&)> ask) { m_ask = std::move(ask); }

    QListWidget* strategyList() const { return m_list; }
    QTreeView* treeView() const { return m_tree; }
    const Panel& motionPanel() const { return m_motion; }
    const Panel& videoLossPanel() const { return m_videoLoss; }
    const Panel& inputPanel() const { return m_input; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* saveButton() const { return m_save; }
    QList<TQAlarmConfig*> shownConfigs() const { return m_shown; }

public slots:
    void addStrategy();
    void delStraTegy();
    void SaveConcreteStrategy();
    void validateLineEdit(const QString& text);
    void stateChangedRes(int state);
    void clickTreeItemRes(const QModelIndex& index);
    void itemClickRes(QListWidgetItem* item);
    void currentItemChangedres(QListWidgetItem* current, QListWidgetItem* previous);
    void curUserChangeRes();

private:
    void createWidget();
    void init();
    void setStyle();
    void CreateConnect();
    void InitText();
    void intiShowStrategy();
    void clearAll();
    void setAllDisable(bool disable);
    void showTip(QLineEdit* field, int text);
    bool hasRight() const;
    // Sets or clears the sound bit of the configuration's kind for every
    // channel of its strategy, at the channel's number in its device's
    // switch table.
    void applySoundSwitches(const TQAlarmConfig* config);

    TQAlarmConfigModelMng* m_store;
    QTreeView* m_tree = nullptr;
    TQGroupsModel* m_groups = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_titles[3] = {};
    QLabel* m_motionUnit = nullptr;
    Panel m_motion;
    Panel m_videoLoss;
    Panel m_input;
    QList<TQAlarmConfig*> m_shown; // the store's
    std::function<int(const QString&)> m_ask;
};
