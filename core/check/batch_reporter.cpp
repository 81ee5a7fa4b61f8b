#include "check/batch_reporter.h"

#include "state/run_state.h"

void BatchReporter::ShowError(int, const std::string& message, EarlierMessages) { g_runOptions.m_strError = message; }

void BatchReporter::ShowDataError(const std::string& message, const std::string& line, const std::string&)
{
    g_runOptions.m_strError = message + "\n" + line + "\n";
}
