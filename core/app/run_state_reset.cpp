#include "app/run_state_reset.h"

#include "app/file_names.h"
#include "app/security_properties.h"
#include "app/startup.h"
#include "check/check_engine.h"
#include "check/reporter.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/raw_output_file.h"
#include "state/run_state.h"

namespace {

void ResetAppRecords()
{
    g_strSettingsPath.clear();
    g_bDefaultFolderUsed = 0;
    g_nPasswordMinLen = 0;
    g_nPasswordMaxLen = 0;
}

// The files are closed as the engine's destructor would close them: what a
// file still buffers is written first.
void ResetCheckRecords()
{
    g_engine.m_fileTarget.Close();
    g_engine.m_fileSource.Close();
    g_engine.m_szLine.clear();
    g_engine.m_szOutputPath.clear();
    g_engine.m_szPackedPath.clear();
    g_engine.m_nLinePos = 0;
    g_engine.m_apszCleanup.clear();
    SetReportSink(nullptr);
}

// The cursors first: none may point into the records Clear frees.
void ResetModelRecords()
{
    g_engine.m_cursor = ModelCursor();
    g_deviceInfo.Clear();
}

// A file system selected for a scope is left alone: the selection ends with
// the scope that made it. The counter of temporary names only keeps names
// apart; no rule depends on its value.
void ResetPlatformRecords()
{
    CRawOutputFile::ClearFailure();
}

void ResetStateRecords()
{
    g_runOptions = CRunOptions();
    g_strIniPath.clear();
    g_bIniLoaded = 0;
    g_nExitCode = 0;
    g_nRunMode = 0;
}

} // namespace

// From the top layer down: the engine's files close under the platform's
// settings they were written with, before those are reset.
void ResetRunState()
{
    ResetAppRecords();
    ResetCheckRecords();
    ResetModelRecords();
    ResetPlatformRecords();
    ResetStateRecords();
}
