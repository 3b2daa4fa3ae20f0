// Resource paths of the compiled-in icons.
#pragma once

#include <QString>

class Model_IconProvider
{
public:
    // ":/icons/res/gray1/<name>.png"
    static QString GetByName(const QString& name);
    // ":/icons/<alias>"
    static QString GetByAlias(const QString& alias);
};
