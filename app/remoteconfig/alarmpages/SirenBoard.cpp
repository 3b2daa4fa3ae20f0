#include "SirenBoard.h"

// One kind, shown; an edit is reported once per drag.
SirenBoard::SirenBoard(QWidget* parent) : ScheduleBoard(parent, 1u, 1, true) {}
