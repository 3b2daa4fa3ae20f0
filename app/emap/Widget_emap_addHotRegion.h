// The dialog content in which the operator picks the maps the open map
// shall link to, and names and colours each new hot region. It writes
// nothing: the canvas reads the table row by row after Yes.
#pragma once

#include <Widget_DialogBase.h>

#include <QList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TQEmap;
class TQPicLable;

class Widget_emap_addHotRegion : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The maps stay the caller's; row i of the table is map i.
    Widget_emap_addHotRegion(TQPicLable* map, QList<TQEmap*> maps, QWidget* parent = nullptr);

    QList<TQEmap*> getEmapList() const { return m_maps; }
    QTableWidget* getTableWidget() const { return m_table; }
    // Escape or closing the frame adds nothing.
    int rejectResult() const override { return ResultCancel; }
    // The seven colour choices (their texts) in the chooser's order.
    static QStringList colourTexts();
    static QString colourIcon(const QString& text);

    QPushButton* m_pYes;
    QPushButton* m_pCancel;

public slots:
    void yes();
    void cancel();
    void clickItemResponse(QTableWidgetItem* item);
    void currentItemChangedResponse(QTableWidgetItem* current, QTableWidgetItem* previous);
    void getHotRegionName(const QString& text);
    void getHotRegionColor(const QString& text);

private:
    QTableWidget* m_table;
    TQPicLable* m_map;
    QList<TQEmap*> m_maps;
};
