#include "app/batch_run.h"

#include "app/app_messages.h"
#include "app/file_names.h"
#include "app/order_run.h"
#include "app/run_files.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/device_info.h"
#include "state/run_state.h"

namespace {

// Reports a failed name check of `path`. Returns 1 when the name passed.
int CheckOneName(Reporter& reporter, const std::string& path, NameKind kind)
{
    // A folder of -d or a name of -n that the code page could not hold
    // stands in every path of the order: each names another file than the
    // one the user wrote.
    const CRunOptions& o = g_runOptions;
    if ((o.m_bFolder && o.m_bFolderNotHeld) || (o.m_bBaseName && o.m_bBaseNameNotHeld)) {
        reporter.ReportError(MSG_ILLEGAL_CHAR, path);
        return 0;
    }
    int message = MSG_FILE_NAME;
    if (NameFitsModel(path, path, kind, message))
        return 1;
    reporter.ReportError(message, path);
    return 0;
}

// The packed file's name: it must hold a folder separator before anything
// else is looked at, and its whole path goes to the engine buffer.
int CheckPackedName(Reporter& reporter, const std::string& path, std::string& engineBuffer)
{
    if (!HasFolderSeparator(path)) {
        reporter.ReportError(MSG_FILE_NAME, path);
        return 0;
    }
    engineBuffer = path;
    return CheckOneName(reporter, path, NAME_KIND_PACKED_FILE);
}

int CheckPackNames(OrderRun& run)
{
    for (const auto& file : g_deviceInfo.m_aInputFiles) {
        run.Cursor().m_pInputFile = file.get();
        if (!CheckOneName(run.Reports(), file->m_strPath, NAME_KIND_DATA_FILE))
            return 0;
    }
    return CheckPackedName(run.Reports(), g_deviceInfo.m_strPackedFile, run.Engine().m_szOutputPath);
}

int CheckUnpackNames(OrderRun& run)
{
    for (const auto& file : g_deviceInfo.m_aOutputFiles) {
        run.Cursor().m_pOutputFile = file.get();
        if (!CheckOneName(run.Reports(), file->m_strPath, NAME_KIND_DATA_FILE))
            return 0;
    }
    return CheckPackedName(run.Reports(), g_deviceInfo.m_strUnpackSource, run.Engine().m_szPackedPath);
}

} // namespace

int CheckBatchNames(OrderRun& run) { return run.IsPack() ? CheckPackNames(run) : CheckUnpackNames(run); }

int RunBatch()
{
    // The run of a batch start-up is a pack or an unpack (start-up sets
    // g_nRunMode from -p or -u); any other mode has nothing to run.
    if (g_nRunMode == RUN_MODE_PACK || g_nRunMode == RUN_MODE_UNPACK) {
        OrderRun run(g_nRunMode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack);
        if (!CheckBatchNames(run) || !CheckRunOutputs(run) || !run.Operate())
            return 0;
    }
    // The report is the run's answer to whoever started it: a run whose
    // report is lost (a full disk behind a redirection) has failed, even
    // though its files are complete and stay.
    if (!ReportBatchResult()) {
        g_runOptions.m_strError = AppMessageText(AppMessage::ReportLost);
        return 0;
    }
    return 1;
}

std::string FormatBatchResult()
{
    std::string text;
    if (g_nRunMode == RUN_MODE_PACK) {
        text += g_apszMessages[MSG_ENTRY_PACK_COMPLETED];
        text += '\n';
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            text += FormatAppMessage(AppMessageWithText::InputFileLine, file->m_strPath) + "\n";
        text += std::string(AppMessageText(AppMessage::ReportArrow)) + "\n";
        text += FormatAppMessage(AppMessageWithText::PackedToLine, g_deviceInfo.m_strPackedFile) + "\n";
    } else if (g_nRunMode == RUN_MODE_UNPACK) {
        text += g_apszMessages[MSG_ENTRY_UNPACK_COMPLETED];
        text += '\n';
        text += FormatAppMessage(AppMessageWithText::UnpackedLine, g_deviceInfo.m_strUnpackSource) + "\n";
        text += std::string(AppMessageText(AppMessage::ReportArrow)) + "\n";
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            text += FormatAppMessage(AppMessageWithText::OutputFileLine, file->m_strPath) + "\n";
    }
    return text;
}

int ReportBatchResult(std::FILE* out)
{
    const std::string text = FormatBatchResult() + "\n";
    const bool bWritten = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool bFlushed = std::fflush(out) == 0;
    return bWritten && bFlushed && !std::ferror(out) ? 1 : 0;
}

int ReportBatchResult()
{
    return ReportBatchResult(stdout);
}

void ApplyFolderOption(const std::string& folder)
{
    CDeviceInfo& d = g_deviceInfo;
    d.m_strPackedFile = ReplaceFolder(d.m_strPackedFile, folder);
    for (const auto& file : d.m_aInputFiles)
        file->m_strPath = ReplaceFolder(file->m_strPath, folder);
    d.m_strUnpackSource = ReplaceFolder(d.m_strUnpackSource, folder);
    for (const auto& file : d.m_aOutputFiles)
        file->m_strPath = ReplaceFolder(file->m_strPath, folder);
}

void ApplyBaseNameOption(const std::string& baseName)
{
    CDeviceInfo& d = g_deviceInfo;
    for (const auto& file : d.m_aInputFiles)
        file->m_strPath = ReplaceBaseName(file->m_strPath, baseName);
    d.m_strPackedFile = ReplaceBaseName(d.m_strPackedFile, baseName);
    d.m_strUnpackSource = ReplaceBaseName(d.m_strUnpackSource, baseName);
    for (const auto& file : d.m_aOutputFiles)
        file->m_strPath = ReplaceBaseName(file->m_strPath, baseName);
}
