// Puts a table of SDK functions in place of the real one for its lifetime:
// every call is counted and logged by name, then handed to `next` (the real
// SDKs unless a test puts fakes there).
#pragma once

#include "QTQSdk.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class SdkSpy {
public:
    SdkSpy();
    ~SdkSpy();
    SdkSpy(const SdkSpy&) = delete;
    SdkSpy& operator=(const SdkSpy&) = delete;

    QTQSdkTable next; // where the counted calls go

    // Points every entry of `next` at a stand-in that does nothing and
    // answers zero (false, null); tests then fake what they use.
    void nullAll();

    int count(const std::string& name) const;
    int total() const;
    std::vector<std::string> calls() const; // in order
    void clear();

    void hit(const char* name);
    static SdkSpy* current;

private:
    QTQSdkTable m_table;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};
