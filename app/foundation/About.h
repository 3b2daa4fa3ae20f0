// The About box: the program's name, its version, its icon and, in one
// edition, a contact line. Ends through its frame's close button.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;

class About : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

    // The executable's name from its path, without ".exe" wherever it
    // stands.
    static QString programFileName(const QString& applicationFilePath);

private:
    void CreateWidget();
    void InitText();

    QLabel* m_icon = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_email = nullptr;
};
