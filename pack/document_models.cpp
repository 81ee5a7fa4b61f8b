// The document model check: every function option and LCD segment option
// document of the order must name the device's model on its first line.

#include "check/messages.h"
#include "check/reporter.h"
#include "check/check_engine.h"
#include "pack/packed_format.h"
#include "platform/file_system.h"

#include <cctype>

namespace {

// Gives the last count characters in upper case; a shorter text gives an empty tail, which matches
// no ending.
std::string UpperTail(const std::string& text, std::size_t count)
{
    std::string tail = text.size() >= count ? text.substr(text.size() - count) : std::string();
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail;
}

std::string WithoutLineEnd(std::string line)
{
    const std::size_t at = line.find('\n');
    if (at != std::string::npos)
        line.erase(at);
    return line;
}

// The file name and extension of a path, without its folder.
std::string NameAndExtension(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    return parts.fname + parts.ext;
}

} // namespace

int CDataChecker::ClassifyDocumentName(const std::string& path)
{
    const std::string three = UpperTail(path, 3);
    if (three == "FDC")
        return 1;
    if (three == "SDC")
        return 2;
    const std::string five = UpperTail(path, 5);
    if (five == "F.DOC")
        return 1;
    if (five == "S.DOC")
        return 2;
    return 0;
}

// Takes the first word, or the second when the first is a lone "*": "* ABC 1" gives "ABC", but
// "*ABC" stays whole. Blank text or a single "*" gives an empty name.
std::string CDataChecker::ExtractModelName(const std::string& text)
{
    const std::vector<std::string> words = SplitBlankWords(text);
    if (words.empty())
        return std::string();
    if (words[0] == "*")
        return words.size() > 1 ? words[1] : std::string();
    return words[0];
}

int CDataChecker::CheckDocumentModels()
{
    for (const auto& file : g_deviceInfo.m_aInputFiles) {
        g_pCurInputFile = file.get();
        const int cls = ClassifyDocumentName(file->m_strPath);
        if (cls == 0)
            continue;
        if (!g_engine.m_fileSource.Open(file->m_strPath)) {
            AppendError(MSG_CANT_OPEN, file->m_strPath);
            return 0;
        }
        std::string first;
        if (!g_engine.m_fileSource.ReadString(first, kRomLineChars)) {
            ReportWriteError(file->m_strPath);
            g_engine.m_fileSource.Close();
            return 0;
        }
        if (ExtractModelName(WithoutLineEnd(first)) != ExtractModelName(g_deviceInfo.m_strModelName)) {
            g_engine.m_szLine = NameAndExtension(file->m_strPath);
            if (cls == 1)
                ReportDataError(DATA_ERROR_OPTION, 6);
            else
                ReportDataError(DATA_ERROR_SEGMENT, 8);
            return 0;
        }
        g_engine.m_fileSource.Close();
    }
    return 1;
}
