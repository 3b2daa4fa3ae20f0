// The edition flags the device exchange tests switch: set for one test,
// all off again when it goes.
#pragma once

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <initializer_list>
#include <vector>

using Flags = std::vector<bool TQAppSettings::*>;

// Edition flags for one test; all off again when it goes.
class Edition
{
public:
    explicit Edition(std::initializer_list<bool TQAppSettings::*> on)
        : Edition(std::vector<bool TQAppSettings::*>(on))
    {
    }
    explicit Edition(const std::vector<bool TQAppSettings::*>& on)
    {
        for (bool TQAppSettings::*f : m_all)
            settings()->*f = false;
        for (bool TQAppSettings::*f : on)
            settings()->*f = true;
    }
    ~Edition()
    {
        for (bool TQAppSettings::*f : m_all)
            settings()->*f = false;
    }

private:
    static TQAppSettings* settings() { return Model_ServiceLocator::getSettings(); }
    const std::vector<bool TQAppSettings::*> m_all{
        &TQAppSettings::bool_support_company_neutral, &TQAppSettings::bool_support_company_Brelvane,
        &TQAppSettings::bool_support_company_FOSKEL,  &TQAppSettings::bool_support_company_MUDREK,
        &TQAppSettings::bool_support_company_Qelu,    &TQAppSettings::bool_support_company_Tavol,
        &TQAppSettings::bool_support_company_Tivok,   &TQAppSettings::bool_support_company_BOMRIK,
        &TQAppSettings::bool_support_JZ_device};
};
