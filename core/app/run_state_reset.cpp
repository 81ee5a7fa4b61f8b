#include "app/run_state_reset.h"

#include "app/file_names.h"
#include "app/security_properties.h"
#include "app/startup.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/raw_output_file.h"
#include "state/run_state.h"

namespace {

void ResetAppRecords()
{
    g_strSettingsPath.clear();
    g_bDefaultFolderUsed = 0;
}

void ResetModelRecords() { g_deviceInfo.Clear(); }

// A file system selected for a scope is left alone: the selection ends with
// the scope that made it. The counter of temporary names only keeps names
// apart; no rule depends on its value.
void ResetPlatformRecords()
{
    CRawOutputFile::ClearFailure();
}

} // namespace

// From the top layer down.
void ResetRunState()
{
    ResetAppRecords();
    ResetModelRecords();
    ResetPlatformRecords();
    ResetRunStateRecords();
}
