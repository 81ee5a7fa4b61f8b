// Writes the readable description of a device model.

#include "model/device_description.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Collects the lines and hands them on in pieces of about kPieceSize bytes
// (or keeps them all, without a sink). Once the sink refuses a piece, the
// rest is dropped.
class CDescriptionWriter {
public:
    // Only the pointer is kept, so the sink must outlive the writer. Without a sink the text
    // gathers until Result takes it.
    explicit CDescriptionWriter(const DescriptionSink* sink = nullptr) : m_pSink(sink) {}

    // Decimal, Hex32 and Range all end here, so this is the one place where the piece size is
    // checked. The check follows the LF, so a piece holds whole lines and may exceed kPieceSize by
    // part of its last one.
    void Text(const std::string& key, const std::string& value)
    {
        m_strOut += key;
        m_strOut += '=';
        m_strOut += value;
        m_strOut += '\n';
        if (m_pSink && m_strOut.size() >= kPieceSize)
            Hand();
    }
    void Decimal(const std::string& key, long long value) { Text(key, std::to_string(value)); }
    // Zero-padded to eight digits, so 0x8000 becomes 0x00008000; the parser accepts no other
    // width.
    void Hex32(const std::string& key, std::uint32_t value)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned int>(value));
        Text(key, buf);
    }
    void Range(const std::string& key, std::uint16_t low, std::uint16_t high)
    {
        // Two ends of six characters, a dash and the terminator take 14 bytes.
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%04X-0x%04X", static_cast<unsigned int>(low),
                      static_cast<unsigned int>(high));
        Text(key, buf);
    }
    // Moves the text out, so it is meant to be called once, at the end, on a writer without a
    // sink.
    std::string Result() { return std::move(m_strOut); }
    // Hands the last piece on; true when the sink took every piece.
    bool Finish()
    {
        Hand();
        return m_bTaken;
    }

private:
    static constexpr std::size_t kPieceSize = 1u << 16;

    // Needs a sink: Text tests for one before calling, and Finish may be called only on a writer
    // that has one. After a refusal m_bTaken stays false and the sink is not called again, but the
    // text is still cleared, so memory does not grow while the remaining lines are made.
    void Hand()
    {
        // The text is empty here when Finish follows a hand-over with no line between; the sink
        // then gets no empty piece.
        if (m_bTaken && !m_strOut.empty())
            m_bTaken = (*m_pSink)(m_strOut);
        m_strOut.clear();
    }

    const DescriptionSink* m_pSink;
    bool m_bTaken = true;
    std::string m_strOut;
};

// Prefix "input[0]", name ".section" and index 1 give "input[0].section[1]"; top-level lists pass
// an empty prefix.
std::string Indexed(const std::string& prefix, const char* name, std::size_t index)
{
    return prefix + name + "[" + std::to_string(index) + "]";
}

// The parser's ParseSection reads these keys in exactly this order, so a field added, moved or
// renamed here must change there too.
void DescribeSection(CDescriptionWriter& out, const std::string& p, const CInputSection& s)
{
    out.Text(p + ".start_line", s.m_strStartLine);
    out.Text(p + ".end_line", s.m_strEndLine);
    out.Decimal(p + ".kind", s.m_nKind);
    out.Text(p + ".comment", s.m_strComment);
    out.Hex32(p + ".rom_size", s.m_dwRomSize);
    out.Hex32(p + ".rom_start", s.m_dwRomStart);
    for (std::size_t k = 0; k < s.m_aOptions.size(); ++k) {
        const COptionDef& o = *s.m_aOptions[k];
        const std::string q = Indexed(p, ".option", k);
        out.Decimal(q + ".number", o.m_wNumber);
        out.Decimal(q + ".min_select", o.m_wMinSelect);
        out.Decimal(q + ".max_select", o.m_wMaxSelect);
        out.Decimal(q + ".max_count", o.m_wMaxCount);
        out.Decimal(q + ".optional", o.m_wOptional);
    }
    out.Decimal(p + ".first_segment", s.m_wFirstSegment);
    out.Decimal(p + ".last_segment", s.m_wLastSegment);
    out.Decimal(p + ".last_area", s.m_wLastArea);
    // The low and high ends stand in two parallel lists. The shorter one sets the count, so three
    // lows and two highs print two ranges and neither list is read past its end.
    const std::size_t nRanges = std::min(s.m_awAddrLow.size(), s.m_awAddrHigh.size());
    for (std::size_t k = 0; k < nRanges; ++k)
        out.Range(Indexed(p, ".range", k), s.m_awAddrLow[k], s.m_awAddrHigh[k]);
    out.Decimal(p + ".allow_s", s.m_wAllowS);
    out.Decimal(p + ".allow_c", s.m_wAllowC);
    out.Decimal(p + ".allow_p", s.m_wAllowP);
    out.Decimal(p + ".allow_n", s.m_wAllowN);
    out.Decimal(p + ".allow_m", s.m_wAllowM);
}

// Every line of the description, in model order.
void DescribeInto(CDescriptionWriter& out, const CDeviceInfo& info, int bNonSequential)
{
    out.Text("model_name", info.m_strModelName);
    out.Text("option_version", info.m_strOptionVersion);
    out.Text("segment_version", info.m_strSegmentVersion);
    for (std::size_t i = 0; i < info.m_aInputFiles.size(); ++i) {
        const CInputFile& file = *info.m_aInputFiles[i];
        const std::string p = Indexed("", "input", i);
        out.Text(p + ".path", file.m_strPath);
        for (std::size_t j = 0; j < file.m_aSections.size(); ++j)
            DescribeSection(out, Indexed(p, ".section", j), *file.m_aSections[j]);
    }
    out.Text("packed_file", info.m_strPackedFile);
    for (std::size_t i = 0; i < info.m_aOutputFiles.size(); ++i) {
        const COutputFile& file = *info.m_aOutputFiles[i];
        const std::string p = Indexed("", "output", i);
        out.Text(p + ".path", file.m_strPath);
        for (std::size_t j = 0; j < file.m_aSections.size(); ++j) {
            const COutputSection& s = *file.m_aSections[j];
            const std::string q = Indexed(p, ".section", j);
            out.Text(q + ".start_line", s.m_strStartLine);
            out.Text(q + ".end_line", s.m_strEndLine);
            out.Decimal(q + ".kind", s.m_nKind);
            out.Text(q + ".comment", s.m_strComment);
        }
    }
    out.Text("unpack_source", info.m_strUnpackSource);
    out.Decimal("non_sequential", bNonSequential);
}

} // namespace

// No sink, so no piece is handed on and Result returns the whole text.
std::string DescribeDeviceInfo(const CDeviceInfo& info, int bNonSequential)
{
    CDescriptionWriter out;
    DescribeInto(out, info, bNonSequential);
    return out.Result();
}

int DescribeDeviceInfo(const CDeviceInfo& info, int bNonSequential, const DescriptionSink& sink)
{
    CDescriptionWriter out(&sink);
    DescribeInto(out, info, bNonSequential);
    // Finish hands on the tail that never reached the piece size; for a small model that is the
    // whole description.
    return out.Finish() ? 1 : 0;
}
