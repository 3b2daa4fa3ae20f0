// The dialog content in which the operator renames a map object and picks
// its colour. Every edit is relayed at once so the object on the canvas
// previews it; the canvas writes the result or takes the preview back.
#pragma once

#include <Widget_DialogBase.h>

class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQEmapObject;
class TqComboBox;

class Widget_emap_modify_object : public Widget_DialogBase
{
    Q_OBJECT
public:
    Widget_emap_modify_object(TQEmapObject* record, QWidget* parent = nullptr);

    QString getObjectName() const;
    QString getColorName() const;
    // The combo index that preselects a stored colour name (0 when none).
    static int colourIndexOf(const QString& colorName);
    // Escape or closing the frame must not store the edit.
    int rejectResult() const override { return ResultCancel; }

    QLineEdit* m_objectname_edit;
    TqComboBox* m_comboBox;
    QLabel* m_objectNamelable;
    QLabel* m_linkLanle;
    QLabel* m_colorLable;
    QListWidget* listWidget;
    QPushButton* pushButton;
    QPushButton* pushButton_2;

signals:
    void textColorChange(QString text);
    void objectNameChange(QString name);

public slots:
    void yes();
    void cancel();
};
