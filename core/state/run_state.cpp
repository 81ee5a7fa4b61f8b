#include "state/run_state.h"

CRunOptions g_runOptions;
std::string g_strIniPath;
int g_bIniLoaded = 0;
int g_nExitCode = 0;
int g_nRunMode = 0;

void ResetRunStateRecords()
{
    g_runOptions = CRunOptions();
    g_strIniPath.clear();
    g_bIniLoaded = 0;
    g_nExitCode = 0;
    g_nRunMode = 0;
}
