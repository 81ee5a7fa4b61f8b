#pragma once
// The four report operations. In a batch run a report only replaces the
// pending error text; in a GUI run it goes to the current dialog through a
// report sink that the GUI installs (tests install a recording one).

#include "check/messages.h"

#include <string>

// What a GUI run needs from the window side. The current mode (g_nRunMode)
// selects the dialog: RUN_MODE_PACK the Pack dialog, anything else Unpack.
class IReportSink {
public:
    virtual ~IReportSink() = default;
    virtual void ShowMessageBox(const std::string& text) = 0;
    virtual void ClearMessages(int runMode) = 0;
    virtual void AppendMessage(int runMode, const std::string& text) = 0;
    // Makes the list's horizontal scroll extent the width of this text
    // (a width of 0 leaves the extent unchanged).
    virtual void SetHorizontalExtent(int runMode, const std::string& text) = 0;
};

// Installs the sink of GUI runs (nullptr: GUI effects are dropped).
void SetReportSink(IReportSink* sink);
IReportSink* GetReportSink();

// What a window's message list keeps of its earlier entries when a general
// message is reported.
enum class EarlierMessages {
    Cleared, // the list shows this message alone
    Kept,    // the message is added below the earlier entries
};

// General message `code` (MSG_...) with its argument. In a GUI run other
// than pack, a MSG_CANT_OPEN that clears the list also deletes the files of
// unpack's clean-up list (EmptyCleanupList); one that keeps the list's
// earlier entries deletes none.
void ReportError(int code, const std::string& text, EarlierMessages earlier = EarlierMessages::Cleared);
void ReportWriteError(const std::string& path);
// A data error of one category, by the category's own codes; the offending
// line is g_engine.m_szLine. Closes both files of the checking context and,
// in any run other than pack, empties unpack's clean-up list, leaving its
// files on disk (EmptyCleanupList).
void ReportDataError(HexErrorCode code);
void ReportDataError(OptionErrorCode code);
void ReportDataError(SegmentErrorCode code);

// A read of the file being checked (g_engine.m_fileSource) failed: general
// message MSG_CANT_READ with the file's path, reported as ReportError
// reports it, and the check stops there as at a data error: both files of
// the checking context are closed, which gives up the unfinished output,
// and in any run other than pack unpack's clean-up list is emptied, its
// files kept on disk (unpack discards its unfinished output itself).
void ReportReadError(const std::string& path);

// Reports the read error of g_engine.m_fileSource (ReportReadError with
// the file's path) and returns true; check/source_read.h asks for it.
bool ReportSourceReadError();

// What EmptyCleanupList does with the files it drops from the list.
enum class CleanupListFiles {
    KeepOnDisk, // only forgotten: unpack deals with them itself
    Delete,     // deleted, each after the target file is closed
};

// Empties unpack's clean-up list (g_engine.m_apszCleanup), the files that
// unpack has created. The list holds every output of the run so far, the
// finished ones too, so a Delete in the middle of an unpack run removes
// files that the run had completed. A file that cannot be deleted is
// skipped.
void EmptyCleanupList(CleanupListFiles files);

// The general message text as a report shows it: the table entry formatted
// with its argument, cut before the first CR.
std::string FormatGeneralMessage(int code, const std::string& text);
