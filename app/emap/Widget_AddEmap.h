// The content of the add-map and modify-map dialogs. Adding: a name and one
// or more pictures chosen in the file dialog; each picture is copied into
// the e-map folder and becomes a new map. Modifying: a new name and, when
// one is chosen, a new picture for the map of a thumbnail. The dialog
// stores nothing itself: the opener stores what it hands back.
#pragma once

#include <Widget_DialogBase.h>

#include <QList>
#include <QStringList>

class TQEMapsModel;
class TQEmap;
class TQPicLable;
class Ui_Widget_AddEmap;

class Widget_AddEmap : public Widget_DialogBase
{
    Q_OBJECT
public:
    // Add mode; names are checked against the maps of model.
    Widget_AddEmap(TQEMapsModel* model, QWidget* parent = nullptr);
    // Modify mode for the map of picLable.
    Widget_AddEmap(TQEMapsModel* model, TQPicLable* picLable, QWidget* parent = nullptr);
    ~Widget_AddEmap() override;

    Ui_Widget_AddEmap* form() const { return ui; }
    // Fills the name and path fields from the map being modified.
    void initEmap();
    // Add mode: the maps made, in order; the caller owns them from now on.
    QList<TQEmap*> takeNewMaps();

private slots:
    void addEmap();
    void modifyEmap();
    void showFileDialog();
    void cancelAddEmap();

private:
    void CreateConnection(bool modify);
    void InitText();
    void showHint(QWidget* field, int text);
    bool replaceOwnPicture(const QString& source, const QString& target);

    Ui_Widget_AddEmap* ui;
    TQEMapsModel* m_model;
    TQPicLable* m_picLable = nullptr;
    QStringList m_chosen;
    QList<TQEmap*> m_newMaps; // owned until taken
};
