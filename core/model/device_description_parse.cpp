// Reads the readable description of a device model back into a model.

#include "model/device_description.h"
#include "text/ascii_case.h"
#include "text/hex_digits.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Must build the same text as the writer's function of this name, because Peek compares keys byte
// by byte.
std::string Indexed(const std::string& prefix, const char* name, std::size_t index)
{
    return prefix + name + "[" + std::to_string(index) + "]";
}

// Digits in the form the description writer prints them: no sign, no
// leading zero. Sets value (saturated far above every field) and returns
// true when the form is right.
bool CanonicalDigits(const std::string& text, long long& value)
{
    // At most twelve digits pass, so the value stays below 10^12 and cannot overflow a long long.
    // "0" is accepted, "007" and an empty text are not.
    if (text.empty() || text.size() > 12 || (text[0] == '0' && text.size() > 1))
        return false;
    value = 0;
    for (char c : text) {
        if (!text::IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "0x" and 2 * bytes upper-case hex digits.
bool CanonicalHex(const std::string& text, std::size_t bytes, unsigned long& value)
{
    // The length is tested first, which keeps the index reads below in range: 4 bytes need 10
    // characters, 2 bytes need 6.
    if (text.size() != 2 + 2 * bytes || text[0] != '0' || text[1] != 'x')
        return false;
    value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int d = text::HexDigitValue(text[i], text::HexLetters::Upper);
        if (d < 0)
            return false;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

// Splits the text into lines and gives them out in order through typed readers, each told the key
// it must find. The first failure sticks: every later read then does nothing and leaves its output
// untouched, so callers read a run of fields without testing each one and ask Failed at the end.
class CDescriptionParser {
public:
    CDescriptionParser(const std::string& text, CDescriptionError& error) : m_error(error)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t lf = text.find('\n', start);
            // A last line without LF still counts, and a final LF adds no empty line: "a=1" LF
            // "b=2" gives two lines with or without an LF at its end.
            if (lf == std::string::npos) {
                m_aLines.push_back(text.substr(start));
                break;
            }
            m_aLines.push_back(text.substr(start, lf - start));
            start = lf + 1;
        }
    }

    bool Failed() const { return m_bFailed; }

    // True when the current line holds the key.
    bool Peek(const std::string& key) const
    {
        // False after a failure as well, so the list loops that depend on Peek end by themselves.
        if (m_bFailed || m_nLine >= m_aLines.size())
            return false;
        const std::string& line = m_aLines[m_nLine];
        // The size test keeps the index in range, and the '=' right after the key stops a key from
        // matching a longer one that begins with it.
        return line.size() > key.size() && line[key.size()] == '=' &&
               line.compare(0, key.size(), key) == 0;
    }

    // Fails, naming the keys that could stand at the current line.
    void Expected(const std::vector<std::string>& keys)
    {
        std::string text = "expected key";
        for (std::size_t i = 0; i < keys.size(); ++i)
            text += (i == 0 ? " '" : " or '") + keys[i] + "'";
        // At the end of the text the reported line is one past the last, for example 4 after three
        // lines.
        if (m_nLine >= m_aLines.size())
            text = "unexpected end of file, " + text;
        Fail(text, m_nLine + 1);
    }

    void Text(const std::string& key, std::string& out)
    {
        if (!Take(key))
            return;
        // The output is assigned only after the value has passed, here and in the other readers.
        if (m_strValue.size() > DESCRIPTION_TEXT_MAX)
            return BadValue("value of '" + key + "' is longer than " +
                        std::to_string(DESCRIPTION_TEXT_MAX) + " characters");
        out = m_strValue;
    }

    void Word(const std::string& key, std::uint16_t& out)
    {
        if (!Take(key))
            return;
        long long value = 0;
        if (!CanonicalDigits(m_strValue, value) || value > 0xFFFF)
            return BadValue("expected a decimal number from 0 to 65535 for '" + key + "'");
        out = static_cast<std::uint16_t>(value);
    }

    void Int(const std::string& key, int& out)
    {
        if (!Take(key))
            return;
        // The minus sign is taken off so that the digits alone are checked; a lone "-" leaves an
        // empty text, which fails.
        const bool bNegative = !m_strValue.empty() && m_strValue[0] == '-';
        long long value = 0;
        // "-0" is refused because the writer prints zero as "0". The limits differ by sign: with a
        // 32-bit int, "-2147483648" passes and "2147483648" does not.
        if (!CanonicalDigits(bNegative ? m_strValue.substr(1) : m_strValue, value) ||
            (bNegative && value == 0) || (bNegative ? -value < INT_MIN : value > INT_MAX))
            return BadValue("expected a decimal number from " + std::to_string(INT_MIN) + " to " +
                        std::to_string(INT_MAX) + " for '" + key + "'");
        out = static_cast<int>(bNegative ? -value : value);
    }

    void Hex32(const std::string& key, std::uint32_t& out)
    {
        if (!Take(key))
            return;
        unsigned long value = 0;
        if (!CanonicalHex(m_strValue, 4, value))
            return BadValue("expected 0x and eight upper-case hex digits for '" + key + "'");
        out = static_cast<std::uint32_t>(value);
    }

    void Range(const std::string& key, std::uint16_t& low, std::uint16_t& high)
    {
        if (!Take(key))
            return;
        // Splits at the first dash: "0x0100-0x01FF" gives 0x0100 and 0x01FF. A second dash ends up
        // in the high part and fails its length check.
        const std::size_t dash = m_strValue.find('-');
        unsigned long lo = 0, hi = 0;
        if (dash == std::string::npos || !CanonicalHex(m_strValue.substr(0, dash), 2, lo) ||
            !CanonicalHex(m_strValue.substr(dash + 1), 2, hi))
            return BadValue("expected 0xLLLL-0xHHHH (upper-case hex digits) for '" + key + "'");
        low = static_cast<std::uint16_t>(lo);
        high = static_cast<std::uint16_t>(hi);
    }

    // Call it after the last key. An extra blank line at the end counts as a line and fails too.
    void End()
    {
        if (!m_bFailed && m_nLine < m_aLines.size())
            Fail("unexpected line after 'non_sequential'", m_nLine + 1);
    }

private:
    // Consumes the current line only when its key matches. Afterwards m_nLine, a 0-based index,
    // has moved on by one and so equals the 1-based number of the line taken, which is what
    // BadValue reports.
    bool Take(const std::string& key)
    {
        if (m_bFailed)
            return false;
        if (!Peek(key)) {
            Expected({key});
            return false;
        }
        m_strValue = m_aLines[m_nLine].substr(key.size() + 1);
        ++m_nLine;
        return true;
    }

    void Fail(const std::string& message, std::size_t line)
    {
        // The first fault is kept; later ones would only follow from it and hide the line that
        // caused it.
        if (m_bFailed)
            return;
        m_bFailed = true;
        m_error.m_nLine = line;
        m_error.m_strMessage = message;
    }

    // A fault of the value on the line just taken.
    void BadValue(const std::string& message) { Fail(message, m_nLine); }

    std::vector<std::string> m_aLines;
    std::size_t m_nLine = 0;
    std::string m_strValue;
    bool m_bFailed = false;
    // Belongs to the caller and is written only on failure.
    CDescriptionError& m_error;
};

// Reads the keys in the order DescribeSection writes them. After a failure the section comes back
// partly filled, and the caller learns of it through Failed.
std::unique_ptr<CInputSection> ParseSection(CDescriptionParser& in, const std::string& p)
{
    auto s = std::make_unique<CInputSection>();
    in.Text(p + ".start_line", s->m_strStartLine);
    in.Text(p + ".end_line", s->m_strEndLine);
    in.Word(p + ".kind", s->m_nKind);
    in.Text(p + ".comment", s->m_strComment);
    in.Hex32(p + ".rom_size", s->m_dwRomSize);
    in.Hex32(p + ".rom_start", s->m_dwRomStart);
    // An entry is recognised by its first key, and the index must rise from 0 without gaps: after
    // option[0], a line for option[2] ends the loop and fails below.
    for (std::size_t k = 0; !in.Failed() && in.Peek(Indexed(p, ".option", k) + ".number"); ++k) {
        const std::string q = Indexed(p, ".option", k);
        auto o = std::make_unique<COptionDef>();
        in.Word(q + ".number", o->m_wNumber);
        in.Word(q + ".min_select", o->m_wMinSelect);
        in.Word(q + ".max_select", o->m_wMaxSelect);
        in.Word(q + ".max_count", o->m_wMaxCount);
        in.Word(q + ".optional", o->m_wOptional);
        s->m_aOptions.push_back(std::move(o));
    }
    // Either another option or the next field may stand here, so the message names both; Word
    // alone would name only first_segment. After two options it offers option[2].number and
    // first_segment. If a failure came earlier, this call changes nothing.
    if (!in.Peek(p + ".first_segment"))
        in.Expected({Indexed(p, ".option", s->m_aOptions.size()) + ".number", p + ".first_segment"});
    in.Word(p + ".first_segment", s->m_wFirstSegment);
    in.Word(p + ".last_segment", s->m_wLastSegment);
    in.Word(p + ".last_area", s->m_wLastArea);
    for (std::size_t k = 0; !in.Failed() && in.Peek(Indexed(p, ".range", k)); ++k) {
        std::uint16_t low = 0, high = 0;
        in.Range(Indexed(p, ".range", k), low, high);
        // Both lists grow together, so equal indexes always form one range.
        s->m_awAddrLow.push_back(low);
        s->m_awAddrHigh.push_back(high);
    }
    if (!in.Peek(p + ".allow_s"))
        in.Expected({Indexed(p, ".range", s->m_awAddrLow.size()), p + ".allow_s"});
    in.Word(p + ".allow_s", s->m_wAllowS);
    in.Word(p + ".allow_c", s->m_wAllowC);
    in.Word(p + ".allow_p", s->m_wAllowP);
    in.Word(p + ".allow_n", s->m_wAllowN);
    in.Word(p + ".allow_m", s->m_wAllowM);
    return s;
}

std::unique_ptr<CInputFile> ParseInputFile(CDescriptionParser& in, const std::string& p)
{
    auto file = std::make_unique<CInputFile>();
    in.Text(p + ".path", file->m_strPath);
    // The same scheme one level up: start_line, the first key of a section, shows that another one
    // begins.
    for (std::size_t j = 0; !in.Failed() && in.Peek(Indexed(p, ".section", j) + ".start_line"); ++j)
        file->m_aSections.push_back(ParseSection(in, Indexed(p, ".section", j)));
    return file;
}

// Output sections carry only four fields, so they are read here and not through ParseSection.
std::unique_ptr<COutputFile> ParseOutputFile(CDescriptionParser& in, const std::string& p)
{
    auto file = std::make_unique<COutputFile>();
    in.Text(p + ".path", file->m_strPath);
    for (std::size_t j = 0; !in.Failed() && in.Peek(Indexed(p, ".section", j) + ".start_line"); ++j) {
        const std::string q = Indexed(p, ".section", j);
        auto s = std::make_unique<COutputSection>();
        in.Text(q + ".start_line", s->m_strStartLine);
        in.Text(q + ".end_line", s->m_strEndLine);
        in.Word(q + ".kind", s->m_nKind);
        in.Text(q + ".comment", s->m_strComment);
        file->m_aSections.push_back(std::move(s));
    }
    return file;
}

// The keys that may follow a file list: another section of its last file,
// another file, or the key after the list.
template <class File>
std::vector<std::string> NextKeys(const std::vector<std::unique_ptr<File>>& files, const char* name,
                                  const std::string& after)
{
    // With one input file holding two sections, the keys are input[0].section[2].start_line,
    // input[1].path and packed_file. An empty list has no last file and gives only the last two.
    std::vector<std::string> keys;
    if (!files.empty()) {
        const std::string last = Indexed("", name, files.size() - 1);
        keys.push_back(Indexed(last, ".section", files.back()->m_aSections.size()) + ".start_line");
    }
    keys.push_back(Indexed("", name, files.size()) + ".path");
    keys.push_back(after);
    return keys;
}

} // namespace

// Follows DescribeInto key by key. Files are appended to the lists in info, and a failure leaves
// there whatever was read before it, so use the model only after a return of 1.
int ParseDeviceDescription(const std::string& text, CDeviceInfo& info, int& bNonSequential,
                           CDescriptionError& error)
{
    CDescriptionParser in(text, error);
    in.Text("model_name", info.m_strModelName);
    in.Text("option_version", info.m_strOptionVersion);
    in.Text("segment_version", info.m_strSegmentVersion);
    for (std::size_t i = 0; !in.Failed() && in.Peek(Indexed("", "input", i) + ".path"); ++i)
        info.m_aInputFiles.push_back(ParseInputFile(in, Indexed("", "input", i)));
    // Must run before the read of packed_file: the first failure wins, and that read would name
    // packed_file alone.
    if (!in.Peek("packed_file"))
        in.Expected(NextKeys(info.m_aInputFiles, "input", "packed_file"));
    in.Text("packed_file", info.m_strPackedFile);
    for (std::size_t i = 0; !in.Failed() && in.Peek(Indexed("", "output", i) + ".path"); ++i)
        info.m_aOutputFiles.push_back(ParseOutputFile(in, Indexed("", "output", i)));
    if (!in.Peek("unpack_source"))
        in.Expected(NextKeys(info.m_aOutputFiles, "output", "unpack_source"));
    in.Text("unpack_source", info.m_strUnpackSource);
    // Stays 0 if the value cannot be read, so the caller's variable is set on every path.
    bNonSequential = 0;
    in.Int("non_sequential", bNonSequential);
    in.End();
    // All the reads above report through this one flag, so none of them is tested on its own.
    return in.Failed() ? 0 : 1;
}
