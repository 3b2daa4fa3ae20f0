// The application style: a click anywhere on a slider's groove, with any of
// the three mouse buttons, moves the handle straight to that point.
#pragma once

#include <QProxyStyle>

class TqProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
