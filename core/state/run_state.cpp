#include "state/run_state.h"

CRunOptions g_runOptions;
std::string g_strIniPath;
int g_bIniLoaded = 0;
int g_nExitCode = 0;
int g_nRunMode = 0;
