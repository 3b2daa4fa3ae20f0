// A small OK/Cancel box: OK (and Return or Enter reaching the box) ends the
// frame with 1, Cancel with -1.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;
class QPushButton;

class Confirm_Widget : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Confirm_Widget(const QString& text, QWidget* parent = nullptr);

    QLabel* label() const { return m_pLabel; }
    QPushButton* okButton() const { return m_pOK; }
    QPushButton* cancelButton() const { return m_pCancel; }

public slots:
    void OkResponse();
    void cancelResponse();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pLabel;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};
