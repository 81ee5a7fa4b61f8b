#include "pack/packed_format.h"

#include "check/messages.h"
#include "check/reporter.h"
#include "platform/file_system.h"
#include "text/words.h"

#include <cstring>

std::vector<std::string> PackedHeaderLines(const std::string& modelName)
{
    return {std::string("*") + kLineEnd, "* " + modelName + kLineEnd, std::string("*") + kLineEnd};
}

std::string RomCommentSuffix(const std::string& packedPath)
{
    // The characters come from the packed file's name, never its folder,
    // so that the same files packed in another folder give the same packed
    // file. The reader drops exactly three characters of the first word,
    // so the suffix always has three and none of them may split the word
    // (a blank) or the line (a control character): those are written as
    // "_", and so are the places missing in a short name or one without a
    // ".".
    std::string suffix(3, '_');
    const platform::PathParts parts = platform::SplitPath(packedPath, platform::HostPathStyle());
    if (!parts.ext.empty()) {
        const std::size_t taken = parts.fname.size() < 3 ? parts.fname.size() : 3;
        suffix.replace(3 - taken, taken, parts.fname, parts.fname.size() - taken, taken);
    }
    for (char& c : suffix) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == ' ' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    return suffix;
}

std::string PackedCommentLine(const CInputSection& section, const std::string& packedPath)
{
    if (!IsRomKind(section.m_nKind))
        return section.m_strComment + kLineEnd;
    const std::vector<std::string> words = text::SplitAtBlanks(section.m_strComment);
    // A comment of blanks only still gets its line (the suffix alone), so
    // that the reader, which expects a line here, stays in step.
    std::string line = (words.empty() ? std::string() : words[0]) + RomCommentSuffix(packedPath);
    for (std::size_t i = 1; i < words.size(); ++i)
        line += " " + words[i];
    return line + kLineEnd;
}

namespace {

// Each word of the model's comment equals the word at the same place.
bool LeadingWordsMatch(const std::vector<std::string>& lineWords, const std::vector<std::string>& modelWords)
{
    if (lineWords.size() < modelWords.size())
        return false;
    for (std::size_t i = 0; i < modelWords.size(); ++i)
        if (lineWords[i] != modelWords[i])
            return false;
    return true;
}

} // namespace

bool PackedCommentMatches(const std::string& line, const std::string& modelComment, std::uint16_t kind)
{
    std::vector<std::string> lineWords = text::SplitAtBlanks(line);
    const std::vector<std::string> modelWords = text::SplitAtBlanks(modelComment);
    // Option and segment comments are written as they stand: their line
    // also matches whole, so that the same comment on the input and the
    // output side of a device INI file unpacks.
    if (!IsRomKind(kind) && LeadingWordsMatch(lineWords, modelWords))
        return true;
    if (!lineWords.empty()) {
        std::string& first = lineWords[0];
        first.erase(first.size() > 3 ? first.size() - 3 : 0);
    }
    return LeadingWordsMatch(lineWords, modelWords);
}

std::vector<std::string> SecurityBlockLines(const CRunOptions& options)
{
    static const std::string kNoPassword = "#NO_PASSWORD#";
    std::vector<std::string> lines;
    if (!options.m_bSecurityVersion)
        return lines;
    // The password line is the one copy of the password made here: built in
    // its place in the list at its final size, it is never moved or grown,
    // so no other copy is left in memory given back. The caller wipes it
    // (WipeStrings) once it is written.
    const std::string& value = options.m_bSecurityPassword ? options.m_strSecurityPassword : kNoPassword;
    lines.reserve(4);
    lines.push_back(std::string("*\\PASSWORD") + kLineEnd);
    lines.push_back("*VERSION " + options.m_strSecurityVersion + kLineEnd);
    std::string& valueLine = lines.emplace_back();
    valueLine.reserve(std::strlen("*VALUE ") + value.size() + std::strlen(kLineEnd));
    valueLine.append("*VALUE ").append(value).append(kLineEnd);
    lines.push_back(std::string("*\\END") + kLineEnd);
    return lines;
}

void ReportFramingError(Reporter& reporter, std::uint16_t kind, FramingLine line)
{
    const bool bStart = line == FramingLine::Start;
    switch (kind) {
    case KIND_FUNCTION_OPTION:
        reporter.ReportDataError(bStart ? OPTION_ERROR_START_MARK : OPTION_ERROR_END_MARK);
        break;
    case KIND_LCD_SEGMENT: reporter.ReportDataError(bStart ? SEGMENT_ERROR_START_MARK : SEGMENT_ERROR_END_MARK); break;
    default: reporter.ReportDataError(bStart ? HEX_ERROR_START_MARK : HEX_ERROR_END_MARK); break;
    }
}
