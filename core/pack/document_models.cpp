// The document model check: every function option and LCD segment option
// document of the order must name the device's model on its first line.

#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/source_read.h"
#include "pack/packed_format.h"
#include "pack/packer.h"
#include "platform/file_system.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"
#include "text/words.h"

namespace {

// What ClassifyDocumentName tells of a path: no document, a function
// option document or an LCD segment option document.
constexpr int kNotADocument = 0;
constexpr int kOptionDocument = 1;
constexpr int kSegmentDocument = 2;

std::string UpperTail(const std::string& text, std::size_t count)
{
    return text::UpperAscii(text.size() >= count ? text.substr(text.size() - count) : std::string());
}

// The file name and extension of a path, without its folder.
std::string NameAndExtension(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    return parts.fname + parts.ext;
}

} // namespace

int Packer::ClassifyDocumentName(const std::string& path)
{
    const std::string three = UpperTail(path, 3);
    if (three == "FDC")
        return kOptionDocument;
    if (three == "SDC")
        return kSegmentDocument;
    const std::string five = UpperTail(path, 5);
    if (five == "F.DOC")
        return kOptionDocument;
    if (five == "S.DOC")
        return kSegmentDocument;
    return kNotADocument;
}

std::string Packer::ExtractModelName(const std::string& text)
{
    const std::vector<std::string> words = text::SplitAtBlanks(text);
    if (words.empty())
        return std::string();
    if (words[0] == "*")
        return words.size() > 1 ? words[1] : std::string();
    return words[0];
}

int Packer::CheckDocumentModels()
{
    for (const auto& file : m_model.m_aInputFiles) {
        m_engine.m_cursor.m_pInputFile = file.get();
        const int cls = ClassifyDocumentName(file->m_strPath);
        if (cls == kNotADocument)
            continue;
        if (!m_engine.m_fileSource.Open(file->m_strPath)) {
            m_reporter.ReportError(MSG_CANT_OPEN, file->m_strPath, EarlierMessages::Kept);
            return 0;
        }
        std::string first;
        const bool bRead = m_engine.m_fileSource.ReadString(first, kRomLineChars) != 0;
        if (SourceReadFailed(m_engine, m_reporter))
            return 0; // reported, the document closed
        if (!bRead) {
            m_reporter.ReportWriteError(file->m_strPath);
            m_engine.m_fileSource.Close();
            return 0;
        }
        const std::string firstLine(text::BeforeLineEnd(first));
        if (ExtractModelName(firstLine) != ExtractModelName(m_model.m_strModelName)) {
            m_engine.m_szLine = NameAndExtension(file->m_strPath);
            if (cls == kOptionDocument)
                m_reporter.ReportDataError(OPTION_ERROR_MODEL_NAME);
            else
                m_reporter.ReportDataError(SEGMENT_ERROR_MODEL_NAME);
            return 0;
        }
        m_engine.m_fileSource.Close();
    }
    return 1;
}
