/*
 * Turns error codes into message texts and hands them to the virtual ShowError and ShowDataError,
 * which decide how they appear. A general message is formatted from its table entry and its
 * argument; a data error takes a fixed text and the offending line from the engine. Data errors
 * and read errors also end the check by closing the engine's source and target files, and in an
 * unpack they empty the clean-up list without deleting its files.
 */
#include "check/reporter.h"

#include "check/check_engine.h"
#include "check/messages.h"
#include "platform/file_system.h"

namespace {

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
    // An entry without a placeholder, such as the one for MSG_NOT_CONFIGURATION, drops the
    // argument.
    if (at != std::string::npos)
        out.replace(at, 2, arg);
    return out;
}

} // namespace

std::string FormatGeneralMessage(int code, const std::string& text)
{
    const char* entry = GeneralMessageText(code);
    // With no entry for the code, the argument itself becomes the message.
    if (!entry)
        return CutBefore(text, '\r');
    return CutBefore(FormatEntry(entry, text), '\r');
}

void Reporter::EmptyCleanupList(CleanupListFiles files)
{
    if (files == CleanupListFiles::Delete) {
        for (const std::string& path : m_engine.m_apszCleanup) {
            // A file still open cannot be deleted on every host.
            m_engine.m_fileTarget.Close();
            platform::RemoveFile(path);
        }
    }
    // Cleared in both modes, so a later Delete cannot touch files that were kept here.
    m_engine.m_apszCleanup.clear();
}

void Reporter::ReportError(int code, const std::string& text, EarlierMessages earlier)
{
    ShowError(code, FormatGeneralMessage(code, text), earlier);
}

void Reporter::ReportWriteError(const std::string& path) { ReportError(MSG_CANT_WRITE, path); }

void Reporter::ReportReadError(const std::string& path)
{
    ReportError(MSG_CANT_READ, path);
    m_engine.m_fileSource.Close();
    m_engine.m_fileTarget.Close();
    if (m_direction == CheckDirection::Unpack)
        EmptyCleanupList(CleanupListFiles::KeepOnDisk);
}

bool Reporter::ReportSourceReadError()
{
    const std::string path = m_engine.m_fileSource.GetPath(); // closing the file forgets it
    ReportReadError(path);
    return true;
}

void Reporter::ReportDataErrorOf(int category, int code)
{
    const char* entry = DataErrorMessage(category, code);
    // A std::string must not be built from a null pointer, so an unknown code gives an empty
    // message.
    const std::string message = entry ? entry : "";
    // Cut in the engine's own buffer, which the reference below then passes on without its LF.
    m_engine.m_szLine = CutBefore(m_engine.m_szLine, '\n');

    // The check stops here: its caller may delete the temporary file at once.
    m_engine.m_fileSource.Close();
    m_engine.m_fileTarget.Close();

    // Unpack discards its unfinished output itself; the finished files stay.
    if (m_direction == CheckDirection::Unpack)
        EmptyCleanupList(CleanupListFiles::KeepOnDisk);

    const bool byMessage = category == DATA_ERROR_SEGMENT && code == SEGMENT_ERROR_OUTPUT;
    const std::string& line = m_engine.m_szLine;
    ShowDataError(message, line, byMessage ? message : line);
}

// The codes of each category start at 0, so the enumeration's type has to tell them apart: code 1
// is entry 8 for hex, 20 for option and 30 for segment errors.
void Reporter::ReportDataError(HexErrorCode code) { ReportDataErrorOf(DATA_ERROR_HEX, code); }
void Reporter::ReportDataError(OptionErrorCode code) { ReportDataErrorOf(DATA_ERROR_OPTION, code); }
void Reporter::ReportDataError(SegmentErrorCode code) { ReportDataErrorOf(DATA_ERROR_SEGMENT, code); }
