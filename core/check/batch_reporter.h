#pragma once
// The reporter of a batch run: a report replaces the pending error text
// (g_runOptions.m_strError), which start-up prints when the run ends.

#include "check/reporter.h"

class BatchReporter : public Reporter {
public:
    using Reporter::Reporter;

protected:
    void ShowError(int code, const std::string& message, EarlierMessages earlier) override;
    void ShowDataError(const std::string& message, const std::string& line, const std::string& extentText) override;
};
