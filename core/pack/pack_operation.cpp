// Packing: the checked data files of an order into one packed file, written
// as an output of the output rule (platform/output_files.h): it stands under
// its name only once complete.

#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "pack/packed_format.h"
#include "pack/packer.h"
#include "pack/section_check.h"
#include "platform/file_system.h"
#include "platform/output_files.h"
#include "platform/secret_memory.h"
#include "platform/temporary_names.h"

namespace {

constexpr const char* kPackTempName = platform::kPackTemporaryBase;

void WriteLines(CDataChecker& checker, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        WriteText(checker.m_engine.m_fileTarget, line);
}

} // namespace

int IsReadOnlyFile(const std::string& path)
{
    return platform::PathExists(path) && !platform::IsFolder(path) && platform::IsReadOnly(path) ? 1 : 0;
}

void Packer::RemoveCreatedFolder(const std::string& drive, const std::string& folder)
{
    if (!folder.empty())
        platform::RemoveFolder(drive + folder);
}

int Packer::PackDataFiles()
{
    const std::string packedPath = m_engine.m_szOutputPath;
    const FolderPrefix prefix = SplitFolderPrefix(packedPath);

    if (IsReadOnlyFile(packedPath)) {
        m_reporter.ReportWriteError(packedPath);
        return 0;
    }
    bool bFoldersCreated = false;
    if (!CreateOutputWithFolders(m_engine.m_fileTarget, packedPath, kPackTempName, bFoldersCreated)) {
        m_reporter.ReportWriteError(packedPath);
        return 0;
    }

    WriteLines(m_checker, PackedHeaderLines(m_model.m_strModelName));

    for (const auto& file : m_model.m_aInputFiles) {
        m_engine.m_cursor.m_pInputFile = file.get();
        if (!m_engine.m_fileSource.Open(file->m_strPath)) {
            m_engine.m_fileTarget.Close(); // the unfinished output is given up
            if (bFoldersCreated)
                RemoveCreatedFolder(prefix.drive, prefix.folder);
            m_reporter.ReportError(MSG_CANT_OPEN, file->m_strPath);
            return 0;
        }
        const CInputSection* pLastPacked = nullptr;
        for (const auto& section : file->m_aSections) {
            m_engine.m_cursor.m_pSection = section.get();
            if (!IsPackedKind(section->m_nKind))
                continue;
            pLastPacked = section.get();
            if (HasFramingLine(section->m_strStartLine))
                WriteText(m_engine.m_fileTarget, section->m_strStartLine + kLineEnd);
            if (HasFramingLine(section->m_strComment))
                WriteText(m_engine.m_fileTarget, PackedCommentLine(*section, packedPath));
            if (!CheckSectionData(m_checker, section->m_nKind, section.get())) {
                // The checker has reported and closed both files, which
                // gave up the unfinished output.
                return 0;
            }
            if (HasFramingLine(section->m_strEndLine))
                WriteText(m_engine.m_fileTarget, section->m_strEndLine + kLineEnd);
        }
        // A second image or document after the last section would be left
        // out of the packed file.
        if (pLastPacked && !m_checker.CheckNothingAfterSections(pLastPacked->m_nKind)) {
            m_engine.m_fileTarget.Close();
            return 0;
        }
        m_engine.m_fileSource.Close();
    }

    std::vector<std::string> security = SecurityBlockLines(g_runOptions);
    WriteLines(m_checker, security);
    platform::WipeStrings(security); // its password line

    // The finished file replaces any earlier one in one step; a failed write,
    // sync or rename leaves the earlier file as it was.
    if (!m_engine.m_fileTarget.CommitOutput()) {
        m_reporter.ReportWriteError(packedPath);
        return 0;
    }
    return 1;
}
