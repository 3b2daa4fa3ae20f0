// Writes the window layout records to "statusConfig.ini" and reads them back.
#pragma once

#include "WindowStatus.h"

#include <QList>

class Widget_Status
{
public:
    // Replaces the whole file by windows.
    void saveWidgetsStatus(QList<WindowStatus>& windows);
    // The windows of the file in file order; a missing file gives none.
    QList<WindowStatus> readWidgetsStatus();
};
