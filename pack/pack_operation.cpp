// Packing: the checked data files of an order into one packed file, written
// as an output of the output rule (platform/output_files.h): it stands under
// its name only once complete.

#include "check/messages.h"
#include "check/reporter.h"
#include "check/check_engine.h"
#include "pack/packed_format.h"
#include "platform/file_system.h"
#include "platform/output_files.h"
#include "platform/secret_memory.h"
#include "platform/temporary_names.h"

namespace {

constexpr const char* kPackTempName = platform::kPackTemporaryBase;

void WriteLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        WriteText(g_engine.m_fileTarget, line);
}

int RunSectionChecker(CDataChecker& checker, const CInputSection& section)
{
    switch (section.m_nKind) {
    case KIND_INTEL_HEX:
        return checker.CheckIntelHexData(section.m_dwRomSize);
    case KIND_MOTOROLA_S:
        return checker.CheckSRecordData(section.m_dwRomStart, section.m_dwRomSize);
    case KIND_FUNCTION_OPTION:
        return checker.CheckDocumentHeader() && checker.CheckOptionData();
    case KIND_LCD_SEGMENT:
        return checker.CheckDocumentHeader() && checker.CheckSegmentData();
    default:
        return 1;
    }
}

} // namespace

int CDataChecker::IsReadOnlyFile()
{
    const std::string& path = g_engine.m_szOutputPath;
    return platform::PathExists(path) && !platform::IsFolder(path) && platform::IsReadOnly(path) ? 1 : 0;
}

int CDataChecker::CreateFolderPath(const std::string& drive, const std::string& folder)
{
    // Level by level; a folder that cannot be made (it exists, say) is
    // passed over.
    CreateFolderLevels(drive, folder);
    return 1;
}

void CDataChecker::RemoveCreatedFolder(const std::string& drive, const std::string& folder)
{
    if (!folder.empty())
        platform::RemoveFolder(drive + folder);
}

int CDataChecker::PackDataFiles()
{
    const std::string packedPath = g_engine.m_szOutputPath;
    const FolderPrefix prefix = SplitFolderPrefix(packedPath);

    if (IsReadOnlyFile()) {
        ReportWriteError(packedPath);
        return 0;
    }
    bool bFoldersCreated = false;
    if (!CreateOutputWithFolders(g_engine.m_fileTarget, packedPath, kPackTempName, bFoldersCreated)) {
        ReportWriteError(packedPath);
        return 0;
    }

    WriteLines(PackedHeaderLines(g_deviceInfo.m_strModelName));

    for (const auto& file : g_deviceInfo.m_aInputFiles) {
        g_pCurInputFile = file.get();
        if (!g_engine.m_fileSource.Open(file->m_strPath)) {
            g_engine.m_fileTarget.Close(); // the unfinished output is given up
            if (bFoldersCreated)
                RemoveCreatedFolder(prefix.drive, prefix.folder);
            ReportError(MSG_CANT_OPEN, file->m_strPath);
            return 0;
        }
        const CInputSection* pLastPacked = nullptr;
        for (const auto& section : file->m_aSections) {
            g_pCurSection = section.get();
            if (!IsPackedKind(section->m_nKind))
                continue;
            pLastPacked = section.get();
            if (HasFramingLine(section->m_strStartLine))
                WriteText(g_engine.m_fileTarget, section->m_strStartLine + kLineEnd);
            if (HasFramingLine(section->m_strComment))
                WriteText(g_engine.m_fileTarget, PackedCommentLine(*section, packedPath));
            if (!RunSectionChecker(*this, *section)) {
                // The checker has reported and closed both files, which
                // gave up the unfinished output.
                return 0;
            }
            if (HasFramingLine(section->m_strEndLine))
                WriteText(g_engine.m_fileTarget, section->m_strEndLine + kLineEnd);
        }
        // A second image or document after the last section would be left
        // out of the packed file.
        if (pLastPacked && !CheckNothingAfterSections(pLastPacked->m_nKind)) {
            g_engine.m_fileTarget.Close();
            return 0;
        }
        g_engine.m_fileSource.Close();
    }

    std::vector<std::string> security = SecurityBlockLines(g_runOptions);
    WriteLines(security);
    platform::WipeStrings(security); // its password line

    // The finished file replaces any earlier one in one step; a failed write,
    // sync or rename leaves the earlier file as it was.
    if (!g_engine.m_fileTarget.CommitOutput()) {
        ReportWriteError(packedPath);
        return 0;
    }
    return 1;
}
