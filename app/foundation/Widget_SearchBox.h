// The search field of the playback pages: a line edit and a search button.
// Only the button searches; an empty field searches nothing.
#pragma once

#include <QFrame>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

class Widget_SearchBox : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_SearchBox(QWidget* parent = nullptr);
    ~Widget_SearchBox() override;

    QLineEdit* searchEdit() const { return m_searchEdt; }
    QPushButton* searchButton() const { return m_searchBtn; }

signals:
    void searchRequest(QString text);

public slots:
    void searchBtnClicked();

private:
    void CreateWidget();
    void InitText();

    QHBoxLayout* m_layout;
    QLineEdit* m_searchEdt;
    QPushButton* m_searchBtn;
};
