// Unpacking: the packed file is read along the model's output-file list;
// each data block goes through its checker again and into its own file.

#include "pack/unpacker.h"

#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/source_read.h"
#include "pack/packed_format.h"
#include "pack/packer.h"
#include "pack/section_check.h"
#include "platform/output_files.h"
#include "platform/temporary_names.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"

namespace {

constexpr const char* kUnpackTempName = platform::kUnpackTemporaryBase;

enum class LineRead { Ok, EndOfFile, Failed };

// Reads one framing line of the packed file into m_szLine, without its line
// end. At the end of the file m_szLine keeps the line read before. A read
// that failed is reported here (both files closed) and gives Failed.
LineRead ReadFramingLine(CDataChecker& checker, std::string& text)
{
    std::string line;
    const bool bRead = checker.m_engine.m_fileSource.ReadString(line, kRomLineChars) != 0;
    if (SourceReadFailed(checker.m_engine, checker.m_reporter))
        return LineRead::Failed;
    if (!bRead)
        return LineRead::EndOfFile;
    checker.m_engine.m_szLine = line;
    text = text::BeforeLineEnd(line);
    return LineRead::Ok;
}

bool EndsWithUsa(const std::string& path)
{
    if (path.size() < 4)
        return false;
    return text::LowerAscii(path.substr(path.size() - 4)) == ".usa";
}

// The input-side section at the same file and section index as an output
// ROM section, or nullptr when the device INI file offers none.
CInputSection* MirrorRomSection(CDataChecker& checker, std::size_t fileIndex, std::size_t sectionIndex)
{
    if (fileIndex >= checker.m_model.m_aInputFiles.size())
        return nullptr;
    CInputFile* file = checker.m_model.m_aInputFiles[fileIndex].get();
    if (sectionIndex >= file->m_aSections.size())
        return nullptr;
    checker.m_engine.m_cursor.m_pInputFile = file;
    return file->m_aSections[sectionIndex].get();
}

class CUnpackRun {
public:
    CUnpackRun(CCheckEngine& engine, const CDeviceInfo& model, Reporter& reporter)
        : m_engine(engine), m_model(model), m_reporter(reporter),
          m_checker(engine, model, reporter, CheckDirection::Unpack)
    {
    }
    int Run();

private:
    int ProduceFile(std::size_t fileIndex, COutputFile& file);
    int UnpackSection(std::size_t fileIndex, std::size_t sectionIndex, COutputSection& section);
    // A framing failure: the temporary file goes, the packed file is closed.
    int FailWrite(const std::string& path);
    // A framing line that differs (or an end mark missing): the temporary
    // file goes, the data error is reported, the packed file is closed.
    int FailFraming(std::uint16_t kind, FramingLine line);
    int FailComment();

    CCheckEngine& m_engine;
    const CDeviceInfo& m_model;
    Reporter& m_reporter;
    CDataChecker m_checker;
};

int CUnpackRun::FailWrite(const std::string& path)
{
    m_engine.m_fileTarget.Close(); // the unfinished output is given up
    m_reporter.ReportWriteError(path);
    m_engine.m_fileSource.Close();
    return 0;
}

int CUnpackRun::FailFraming(std::uint16_t kind, FramingLine line)
{
    m_engine.m_fileTarget.Close();
    ReportFramingError(m_reporter, kind, line);
    m_engine.m_fileSource.Close();
    return 0;
}

int CUnpackRun::FailComment()
{
    m_engine.m_fileTarget.Close();
    m_reporter.ReportDataError(HEX_ERROR_COMMENT);
    m_engine.m_fileSource.Close();
    return 0;
}

int CUnpackRun::Run()
{
    const std::string packedPath = m_engine.m_szPackedPath;
    if (!m_engine.m_fileSource.Open(packedPath)) {
        m_reporter.ReportError(MSG_CANT_OPEN, packedPath);
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        std::string header;
        const LineRead read = ReadFramingLine(m_checker, header);
        if (read == LineRead::Failed)
            return 0;
        if (read == LineRead::EndOfFile) {
            m_reporter.ReportWriteError(packedPath);
            m_engine.m_fileSource.Close();
            return 0;
        }
    }
    for (std::size_t i = 0; i < m_model.m_aOutputFiles.size(); ++i)
        if (!ProduceFile(i, *m_model.m_aOutputFiles[i]))
            return 0;
    m_engine.m_fileSource.Close();
    return 1;
}

int CUnpackRun::ProduceFile(std::size_t fileIndex, COutputFile& file)
{
    m_engine.m_cursor.m_pOutputFile = &file;
    m_engine.m_szOutputPath = file.m_strPath;
    const std::string outputPath = file.m_strPath;
    // A read-only file is not replaced, as pack keeps a read-only packed
    // file (the rename would replace it on a POSIX host). It stays off the
    // clean-up list: it is not this run's to delete.
    if (IsReadOnlyFile(outputPath)) {
        m_reporter.ReportWriteError(outputPath);
        m_engine.m_fileSource.Close();
        return 0;
    }
    m_engine.m_apszCleanup.push_back(outputPath);

    bool bFoldersCreated = false;
    if (!CreateOutputWithFolders(m_engine.m_fileTarget, outputPath, kUnpackTempName, bFoldersCreated)) {
        m_reporter.ReportWriteError(outputPath);
        m_engine.m_fileSource.Close();
        return 0;
    }
    for (std::size_t j = 0; j < file.m_aSections.size(); ++j)
        if (!UnpackSection(fileIndex, j, *file.m_aSections[j]))
            return 0;

    if (!EndsWithUsa(outputPath))
        WriteText(m_engine.m_fileTarget, std::string(1, '\x1A'));
    // An earlier file at the output path is replaced only by a complete one.
    if (!m_engine.m_fileTarget.CommitOutput()) {
        m_reporter.ReportWriteError(outputPath);
        m_engine.m_fileSource.Close();
        return 0;
    }
    return 1;
}

int CUnpackRun::UnpackSection(std::size_t fileIndex, std::size_t sectionIndex, COutputSection& section)
{
    m_engine.m_cursor.m_pOutputSection = &section;
    const std::uint16_t kind = section.m_nKind;
    if (!IsPackedKind(kind))
        return 1;

    CInputSection* romSection = nullptr;
    if (IsRomKind(kind)) {
        romSection = MirrorRomSection(m_checker, fileIndex, sectionIndex);
        if (!romSection) {
            // The device INI file lists no input section with this ROM's
            // range: stop before reading anything, naming the section.
            m_engine.m_szLine = section.m_strStartLine;
            return FailFraming(kind, FramingLine::Start);
        }
        m_engine.m_cursor.m_pSection = romSection;
    }

    std::string text;
    if (HasFramingLine(section.m_strStartLine)) {
        const LineRead read = ReadFramingLine(m_checker, text);
        if (read == LineRead::Failed)
            return 0;
        if (read == LineRead::EndOfFile)
            return FailWrite(m_engine.m_szPackedPath);
        if (text != section.m_strStartLine)
            return FailFraming(kind, FramingLine::Start);
    }
    if (HasFramingLine(section.m_strComment)) {
        const LineRead read = ReadFramingLine(m_checker, text);
        if (read == LineRead::Failed)
            return 0;
        if (read == LineRead::EndOfFile)
            return FailWrite(m_engine.m_szPackedPath);
        if (!PackedCommentMatches(text, section.m_strComment, kind))
            return FailComment();
    }

    // romSection is set for the ROM kinds, the only ones that use it.
    const int ok = CheckSectionData(m_checker, kind, romSection);
    if (!ok) {
        // The check has reported and closed both files, which gave up the
        // unfinished output.
        return 0;
    }

    if (HasFramingLine(section.m_strEndLine)) {
        const LineRead read = ReadFramingLine(m_checker, text);
        if (read == LineRead::Failed)
            return 0;
        if (read == LineRead::EndOfFile || text != section.m_strEndLine)
            return FailFraming(kind, FramingLine::End);
    }
    return 1;
}

} // namespace

int CUnpacker::UnpackDataFile()
{
    CUnpackRun run(m_engine, m_model, m_reporter);
    return run.Run();
}
