#pragma once
// The report operations of one run. The run makes its reporter once and
// hands it to every check it makes: a batch run's keeps the pending error
// text (check/batch_reporter.h), a window's shows the report in the
// operation's dialog (check/window_reporter.h). The rules that are the same
// for both (the texts, the files a report closes, unpack's clean-up list)
// are here; checkers call a reporter only when they report, so the rules of
// a line cost no call.

#include "check/check_direction.h"
#include "check/messages.h"

#include <string>

class CCheckEngine;

// What a window's message list keeps of its earlier entries when a general
// message is reported.
enum class EarlierMessages {
    Cleared, // the list shows this message alone
    Kept,    // the message is added below the earlier entries
};

// What EmptyCleanupList does with the files it drops from the list.
enum class CleanupListFiles {
    KeepOnDisk, // only forgotten: unpack deals with them itself
    Delete,     // deleted, each after the target file is closed
};

class Reporter {
public:
    // Reports about `engine`, the checking context of a run of `direction`.
    Reporter(CCheckEngine& engine, CheckDirection direction) : m_engine(engine), m_direction(direction) {}
    virtual ~Reporter() = default;
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    CheckDirection Direction() const { return m_direction; }

    // General message `code` (MSG_...) with its argument.
    void ReportError(int code, const std::string& text, EarlierMessages earlier = EarlierMessages::Cleared);
    void ReportWriteError(const std::string& path);
    // A data error of one category, by the category's own codes; the
    // offending line is the engine's m_szLine. Closes both files of the
    // checking context and, in an unpack, empties the clean-up list, leaving
    // its files on disk (EmptyCleanupList).
    void ReportDataError(HexErrorCode code);
    void ReportDataError(OptionErrorCode code);
    void ReportDataError(SegmentErrorCode code);

    // A read of the file being checked (the engine's m_fileSource) failed:
    // general message MSG_CANT_READ with the file's path, reported as
    // ReportError reports it, and the check stops there as at a data error:
    // both files of the checking context are closed, which gives up the
    // unfinished output, and in an unpack the clean-up list is emptied, its
    // files kept on disk (unpack discards its unfinished output itself).
    void ReportReadError(const std::string& path);
    // Reports the read error of the engine's m_fileSource (ReportReadError
    // with the file's path) and returns true; check/source_read.h asks for
    // it.
    bool ReportSourceReadError();

    // Empties unpack's clean-up list (the engine's m_apszCleanup), the files
    // that unpack has created. The list holds every output of the run so
    // far, the finished ones too, so a Delete in the middle of an unpack run
    // removes files that the run had completed. A file that cannot be
    // deleted is skipped.
    void EmptyCleanupList(CleanupListFiles files);

protected:
    // Shows a general message of `code`, formatted. The window's reporter
    // also gives up an unpack's outputs when the message is MSG_CANT_OPEN
    // and clears the list.
    virtual void ShowError(int code, const std::string& message, EarlierMessages earlier) = 0;
    // Shows a data error's message and its line once both files are closed;
    // `extentText` is the entry whose width the list's scroll extent takes.
    virtual void ShowDataError(const std::string& message, const std::string& line, const std::string& extentText) = 0;

    CCheckEngine& Engine() { return m_engine; }

private:
    void ReportDataErrorOf(int category, int code);

    CCheckEngine& m_engine;
    CheckDirection m_direction;
};

// The general message text as a report shows it: the table entry formatted
// with its argument, cut before the first CR.
std::string FormatGeneralMessage(int code, const std::string& text);
