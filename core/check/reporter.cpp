#include "check/reporter.h"

#include "state/run_state.h"
#include "check/messages.h"
#include "check/check_engine.h"
#include "platform/file_system.h"

namespace {

IReportSink* g_pReportSink = nullptr;

std::string CutBefore(const std::string& text, char c)
{
    const std::size_t at = text.find(c);
    return at == std::string::npos ? text : text.substr(0, at);
}

// Replaces the one "%s" of a table entry; the argument is literal text.
std::string FormatEntry(const char* entry, const std::string& arg)
{
    std::string out(entry);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, arg);
    return out;
}

bool IsBatch() { return g_runOptions.m_bBatch != 0; }

} // namespace

void SetReportSink(IReportSink* sink) { g_pReportSink = sink; }
IReportSink* GetReportSink() { return g_pReportSink; }

std::string FormatGeneralMessage(int code, const std::string& text)
{
    const char* entry = GeneralMessageText(code);
    if (!entry)
        return CutBefore(text, '\r');
    return CutBefore(FormatEntry(entry, text), '\r');
}

void EmptyCleanupList(CleanupListFiles files)
{
    if (files == CleanupListFiles::Delete) {
        for (const std::string& path : g_engine.m_apszCleanup) {
            // A file still open cannot be deleted on every host.
            g_engine.m_fileTarget.Close();
            platform::RemoveFile(path);
        }
    }
    g_engine.m_apszCleanup.clear();
}

void ReportError(int code, const std::string& text, EarlierMessages earlier)
{
    const std::string message = FormatGeneralMessage(code, text);
    if (IsBatch()) {
        g_runOptions.m_strError = message;
        return;
    }
    const bool bClear = earlier == EarlierMessages::Cleared;
    if (g_pReportSink) {
        g_pReportSink->ShowMessageBox(message);
        if (bClear)
            g_pReportSink->ClearMessages(g_nRunMode);
        g_pReportSink->AppendMessage(g_nRunMode, message);
    }
    // An unpack that cannot open a file leaves no partial set of outputs behind.
    if (bClear && code == MSG_CANT_OPEN && g_nRunMode != RUN_MODE_PACK)
        EmptyCleanupList(CleanupListFiles::Delete);
    if (g_pReportSink)
        g_pReportSink->SetHorizontalExtent(g_nRunMode, message);
}

void ReportWriteError(const std::string& path)
{
    ReportError(MSG_CANT_WRITE, path);
}

void ReportReadError(const std::string& path)
{
    ReportError(MSG_CANT_READ, path);
    g_engine.m_fileSource.Close();
    g_engine.m_fileTarget.Close();
    if (g_nRunMode != RUN_MODE_PACK)
        EmptyCleanupList(CleanupListFiles::KeepOnDisk);
}

bool ReportSourceReadError()
{
    const std::string path = g_engine.m_fileSource.GetPath(); // closing the file forgets it
    ReportReadError(path);
    return true;
}

namespace {

void ReportDataErrorOf(int category, int code)
{
    const char* entry = DataErrorMessage(category, code);
    const std::string message = entry ? entry : "";
    g_engine.m_szLine = CutBefore(g_engine.m_szLine, '\n');
    const std::string& line = g_engine.m_szLine;

    if (IsBatch()) {
        g_runOptions.m_strError = message + "\n" + line + "\n";
    } else if (g_pReportSink) {
        g_pReportSink->AppendMessage(g_nRunMode, message);
        g_pReportSink->AppendMessage(g_nRunMode, line);
    }

    // The check stops here: its caller may delete the temporary file at once.
    g_engine.m_fileSource.Close();
    g_engine.m_fileTarget.Close();

    // Unpack discards its unfinished output itself; the finished files stay.
    if (g_nRunMode != RUN_MODE_PACK)
        EmptyCleanupList(CleanupListFiles::KeepOnDisk);

    if (!IsBatch() && g_pReportSink) {
        const bool byMessage = category == DATA_ERROR_SEGMENT && code == SEGMENT_ERROR_OUTPUT;
        g_pReportSink->SetHorizontalExtent(g_nRunMode, byMessage ? message : line);
    }
}

} // namespace

void ReportDataError(HexErrorCode code) { ReportDataErrorOf(DATA_ERROR_HEX, code); }
void ReportDataError(OptionErrorCode code) { ReportDataErrorOf(DATA_ERROR_OPTION, code); }
void ReportDataError(SegmentErrorCode code) { ReportDataErrorOf(DATA_ERROR_SEGMENT, code); }
