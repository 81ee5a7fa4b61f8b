#include "rom_image.h"

#include "rom_target.h"

#include <algorithm>
#include <cstring>

namespace romprep {

void RomImage::Span::Add(std::uint64_t from, std::uint64_t to)
{
    if (!bAny) {
        bAny = true;
        first = from;
        last = to;
        return;
    }
    first = std::min(first, from);
    last = std::max(last, to);
}

RomImage::RomImage(std::uint64_t first, std::uint64_t size, std::uint8_t fill)
    : m_first(first), m_bytes(size, fill), m_written((size + 63) / 64, 0)
{
}

void RomImage::BeginInput(const std::string& name)
{
    m_inputs.push_back(InputSummary{name, 0, 0, 0});
    m_states.emplace_back();
}

std::string RomImage::InputHolding(std::uint64_t address) const
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
        for (const Span& span : m_states[i].spans)
            if (address >= span.first && address <= span.last)
                return m_inputs[i].name;
    return "an earlier image";
}

void RomImage::StoreInside(std::uint64_t from, const std::uint8_t* bytes, std::size_t count)
{
    // Where no byte of the range was given before (the usual case: images
    // do not overlap), a word of the map at a time.
    std::uint64_t offset = from - m_first;
    for (std::size_t i = 0; i < count;) {
        const std::uint64_t bit = offset & 63;
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(64 - bit, count - i));
        const std::uint64_t mask = run == 64 ? ~0ull : ((1ull << run) - 1) << bit;
        std::uint64_t& word = m_written[offset >> 6];
        if ((word & mask) == 0) {
            std::memcpy(&m_bytes[offset], bytes + i, run);
            word |= mask;
            m_nWritten += run;
        } else {
            for (std::size_t k = 0; k < run; ++k) {
                const std::uint64_t at = offset + k;
                if (IsWritten(at))
                    continue; // equal: checked by Data before
                m_bytes[at] = bytes[i + k];
                word |= 1ull << (at & 63);
                ++m_nWritten;
            }
        }
        i += run;
        offset += run;
    }
}

bool RomImage::Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    if (count == 0 || m_states.empty())
        return true;
    InputSummary& summary = m_inputs.back();
    InputState& state = m_states.back();
    // The last address, kept within 64 bits.
    const std::uint64_t last = address + std::min<std::uint64_t>(count - 1, ~0ull - address);
    summary.low = summary.bytes == 0 ? address : std::min(summary.low, address);
    summary.high = summary.bytes == 0 ? last : std::max(summary.high, last);
    summary.bytes += count;

    const std::uint64_t romLast = m_first + m_bytes.size() - 1;
    if (address < m_first)
        state.below.Add(address, std::min(last, m_first - 1));
    if (last > romLast)
        state.above.Add(std::max(address, romLast + 1), last);
    if (last < m_first || address > romLast)
        return true;

    const std::uint64_t from = std::max(address, m_first);
    const std::uint64_t to = std::min(last, romLast);
    const std::uint8_t* inside = bytes + (from - address);
    const std::size_t n = static_cast<std::size_t>(to - from + 1);
    // A byte given before must come again unchanged.
    for (std::uint64_t offset = from - m_first, i = 0; i < n; ++i, ++offset) {
        if (IsWritten(offset) && m_bytes[offset] != inside[i]) {
            const std::uint64_t at = m_first + offset;
            m_strError = "address " + HexAddress(at) + " holds " + HexAddress(m_bytes[offset], 2) + " in "
                + InputHolding(at) + " and " + HexAddress(inside[i], 2) + " in " + summary.name;
            return false;
        }
        // Past the first word that holds nothing yet, the store decides.
        if ((offset & 63) == 0 && n - i >= 64 && m_written[offset >> 6] == 0) {
            std::uint64_t skip = 64;
            while (i + skip + 64 <= n && m_written[(offset + skip) >> 6] == 0)
                skip += 64;
            i += skip - 1;
            offset += skip - 1;
        }
    }
    StoreInside(from, inside, n);
    if (!state.spans.empty() && state.spans.back().last + 1 == from)
        state.spans.back().last = to;
    else
        state.spans.push_back(Span{true, from, to});
    return true;
}

bool RomImage::EndInput()
{
    if (m_states.empty())
        return true;
    const InputState& state = m_states.back();
    if (!state.below.bAny && !state.above.bAny)
        return true;
    std::string ranges;
    for (const Span* span : {&state.below, &state.above}) {
        if (!span->bAny)
            continue;
        if (!ranges.empty())
            ranges += " and ";
        ranges += HexAddress(span->first) + "-" + HexAddress(span->last);
    }
    m_strError = m_inputs.back().name + ": data at " + ranges + " lies outside the ROM " + HexAddress(m_first)
        + "-" + HexAddress(m_first + m_bytes.size() - 1);
    return false;
}

} // namespace romprep
