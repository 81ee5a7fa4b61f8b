/*
 * Builds the ROM's bytes from a sequence of input images and keeps account of which image gave
 * what. Each input starts with BeginInput, passes its pieces to Data, and is judged by EndInput
 * before the next one begins, since several methods look at the newest input alone. Data sends a
 * short piece on untouched ground down a fast path and every other piece through clipping and a
 * comparison with the bytes already held. Two bitmaps with one bit per ROM byte, one for all
 * inputs and one for the current input, drive the comparison and the counts, while per-input spans
 * let an error name an earlier image.
 */
#include "rom_image.h"

#include "rom_target.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace romprep {

// Keeps only the outer bounds, so a gap between two separate pieces is swallowed: 0x00-0x0F and
// then 0x40-0x4F give 0x00-0x4F. AddSpan therefore calls it only for spans that touch or overlap.
// The flag is needed because 0 is a valid address and cannot mean "empty".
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
    : m_first(first), m_bytes(size, fill), m_written((size + 63) / 64, 0), m_inputWritten((size + 63) / 64, 0)
{
}

void RomImage::BeginInput(const std::string& name)
{
    // The marks of the input before, which lie within its range.
    if (!m_inputs.empty() && m_states.back().bAnyPiece && !m_bytes.empty()) {
        const InputSummary& last = m_inputs.back();
        const std::uint64_t romLast = m_first + m_bytes.size() - 1;
        // An input wholly outside the ROM set no marks, and without this test the subtractions
        // below could wrap around. Only the words it may have touched are cleared: with the ROM at
        // 0x1000, an input at 0x1040-0x10FF clears words 1 to 3.
        if (last.high >= m_first && last.low <= romLast) {
            const std::uint64_t from = (std::max(last.low, m_first) - m_first) >> 6;
            const std::uint64_t to = (std::min(last.high, romLast) - m_first) >> 6;
            std::fill(m_inputWritten.begin() + static_cast<std::ptrdiff_t>(from),
                      m_inputWritten.begin() + static_cast<std::ptrdiff_t>(to + 1), 0);
        }
    }
    // Both vectors grow together, so one index names the same input in each.
    m_inputs.push_back(InputSummary{name, 0, 0, 0});
    m_states.emplace_back();
}

// Searches the inputs in the order they came, so the first one that gave the address is named,
// even if a later one repeated the same byte.
std::string RomImage::InputHolding(std::uint64_t address) const
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
        for (const Span& span : m_states[i].spans)
            if (address >= span.first && address <= span.last)
                return m_inputs[i].name;
    return "an earlier image";
}

void RomImage::AddSpan(InputState& state, std::uint64_t from, std::uint64_t to)
{
    // A piece that touches or overlaps the last span widens it: the usual
    // image in order, and a record given again, add nothing. (ROM addresses
    // end at 2^32 - 1, so the sums cannot overflow.)
    if (!state.spans.empty()) {
        Span& back = state.spans.back();
        // Only the newest span is tried, which keeps this cheap for each record. With 0x100-0x10F
        // as the last span, 0x110-0x11F widens it to 0x100-0x11F, while a piece that touches an
        // older span gets an entry of its own.
        if (from <= back.last + 1 && back.first <= to + 1) {
            back.Add(from, to);
            return;
        }
    }
    if (state.bSpansFull)
        return;
    // The bound counts the spans of all inputs, but only the current input's are merged here.
    // Compacting in place works because `kept` never passes the span being read.
    if (m_nSpans >= kMaxSpans) {
        // The input's spans in address order, those that touch merged.
        std::vector<Span>& spans = state.spans;
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
        std::size_t kept = 0;
        for (const Span& span : spans) {
            if (kept > 0 && span.first <= spans[kept - 1].last + 1)
                spans[kept - 1].Add(span.first, span.last);
            else
                spans[kept++] = span;
        }
        m_nSpans -= spans.size() - kept;
        spans.resize(kept);
        spans.shrink_to_fit();
        // Merging again soon would cost more than it frees.
        if (m_nSpans > kMaxSpans / 2) {
            // The span in hand is dropped too, and from here on SpansComplete reports false for
            // this input. Its last span can still widen.
            state.bSpansFull = true;
            return;
        }
    }
    state.spans.push_back(Span{true, from, to});
    ++m_nSpans;
}

namespace {

// Calls `run` for each piece of [offset, offset + count) that lies in one
// word of the map: its first offset, its length and its bits in the word.
template <typename Run>
bool ForEachWordRun(std::uint64_t offset, std::size_t count, Run run)
{
    for (std::size_t i = 0; i < count;) {
        const std::uint64_t bit = offset & 63;
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(64 - bit, count - i));
        // The full word is a case of its own because shifting a 64-bit value by 64 is undefined.
        // Offset 60 with count 10 gives two runs: 4 bytes with bits 60 to 63, then 6 bytes at
        // offset 64 with mask 0x3F.
        const std::uint64_t mask = length == 64 ? ~0ull : ((1ull << length) - 1) << bit;
        if (!run(offset, i, length, mask))
            return false;
        i += length;
        offset += length;
    }
    return true;
}

} // namespace

// The walk stops at the first difference and then returns false, hence the negation. `changed` is
// an offset into the ROM, not into `bytes`, and is left alone when nothing differs.
bool RomImage::FindChangedByte(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count,
                               std::uint64_t& changed) const
{
    // Only where the map has bits set can a byte differ: images rarely
    // overlap, so most words are passed over whole.
    return !ForEachWordRun(offset, count, [&](std::uint64_t at, std::size_t i, std::size_t length, std::uint64_t mask) {
        if ((m_written[at >> 6] & mask) == 0)
            return true;
        for (std::size_t k = 0; k < length; ++k)
            if (IsWritten(at + k) && m_bytes[at + k] != bytes[i + k]) {
                changed = at + k;
                return false;
            }
        return true;
    });
}

// The range must lie inside the ROM, as the map is indexed without a check.
std::uint64_t RomImage::GivenBytes(std::uint64_t offset, std::uint64_t count) const
{
    std::uint64_t given = 0;
    ForEachWordRun(offset, static_cast<std::size_t>(count), [&](std::uint64_t at, std::size_t, std::size_t, std::uint64_t mask) {
        given += static_cast<std::uint64_t>(std::popcount(m_written[at >> 6] & mask));
        return true;
    });
    return given;
}

bool RomImage::NextGivenRun(std::uint64_t from, std::uint64_t& first, std::uint64_t& count) const
{
    // Word by word; the bits past the ROM's end are never set.
    const std::uint64_t size = m_bytes.size();
    std::uint64_t at = from;
    while (at < size) {
        // The shift brings the bit of `at` to position 0, so the count of trailing zeros is the
        // distance to the next given byte: from 10 with bit 12 set, it is 2. An empty rest of the
        // word moves on to the next multiple of 64.
        const std::uint64_t word = m_written[at >> 6] >> (at & 63);
        if (word != 0) {
            at += static_cast<std::uint64_t>(std::countr_zero(word));
            break;
        }
        at = (at | 63) + 1;
    }
    if (at >= size)
        return false;
    first = at;
    while (at < size) {
        // The map is inverted before the shift, so the zeros shifted in at the top read as given.
        // A result of zero means that the run reaches the end of this word and may go on in the
        // next.
        const std::uint64_t clear = ~m_written[at >> 6] >> (at & 63);
        if (clear != 0) {
            at += static_cast<std::uint64_t>(std::countr_zero(clear));
            break;
        }
        at = (at | 63) + 1;
    }
    count = std::min(at, size) - first;
    return true;
}

void RomImage::MarkInput(std::uint64_t offset, std::size_t count)
{
    InputSummary& summary = m_inputs.back();
    ForEachWordRun(offset, count, [&](std::uint64_t at, std::size_t, std::size_t, std::uint64_t mask) {
        std::uint64_t& word = m_inputWritten[at >> 6];
        // Only bits not yet set count: a 16-byte record of which this input already gave 6 bytes
        // adds 10.
        summary.bytes += static_cast<std::uint64_t>(std::popcount(mask & ~word));
        word |= mask;
        return true;
    });
}

std::vector<RomImage::Range> RomImage::InputRanges(std::size_t index) const
{
    std::vector<Span> spans = m_states[index].spans;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    std::vector<Range> ranges;
    for (const Span& span : spans) {
        // Sorting comes first because spans are kept in order of arrival. The maximum matters
        // where a span lies wholly within the range before it, which must not shrink.
        if (!ranges.empty() && span.first <= ranges.back().last + 1)
            ranges.back().last = std::max(ranges.back().last, span.last);
        else
            ranges.push_back(Range{span.first, span.last});
    }
    return ranges;
}

// Overwrites without looking, so the caller must have run FindChangedByte first. Bytes given again
// do not raise m_nWritten, which FilledBytes relies on.
void RomImage::StoreInside(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    std::memcpy(&m_bytes[offset], bytes, count);
    ForEachWordRun(offset, count, [this](std::uint64_t at, std::size_t, std::size_t, std::uint64_t mask) {
        std::uint64_t& word = m_written[at >> 6];
        m_nWritten += static_cast<std::uint64_t>(std::popcount(mask & ~word));
        word |= mask;
        return true;
    });
}

void RomImage::NoteInputRange(std::uint64_t address, std::uint64_t last)
{
    InputSummary& summary = m_inputs.back();
    InputState& state = m_states.back();
    // The first piece sets both ends outright; a minimum against the initial 0 would leave the low
    // end at 0. Data outside the ROM widens the range as well.
    summary.low = state.bAnyPiece ? std::min(summary.low, address) : address;
    summary.high = state.bAnyPiece ? std::max(summary.high, last) : last;
    state.bAnyPiece = true;
}

bool RomImage::StoreFreshPiece(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    // Its bits lie in one word of the map or two.
    const std::uint64_t bit = offset & 63;
    std::uint64_t& word = m_written[offset >> 6];
    // Needs a count from 1 to 64. At bit 60 with count 10, the low mask takes bits 60 to 63 and
    // the remaining 6 go to the next word as 0x3F. Both words are tested before anything is
    // written, so a refusal leaves the image unchanged for the slower path.
    const std::uint64_t lowMask = count + bit >= 64 ? ~0ull << bit : ((1ull << count) - 1) << bit;
    const std::size_t rest = count + bit > 64 ? static_cast<std::size_t>(count + bit - 64) : 0;
    std::uint64_t* next = rest ? &m_written[(offset >> 6) + 1] : nullptr;
    const std::uint64_t highMask = rest ? (1ull << rest) - 1 : 0;
    if ((word & lowMask) != 0 || (next && (*next & highMask) != 0))
        return false;
    std::memcpy(&m_bytes[offset], bytes, count);
    word |= lowMask;
    if (next)
        *next |= highMask;
    m_nWritten += count;
    // No image gave these bytes, so this one has not either.
    m_inputWritten[offset >> 6] |= lowMask;
    if (next)
        m_inputWritten[(offset >> 6) + 1] |= highMask;
    m_inputs.back().bytes += count;
    return true;
}

void RomImage::NoteOutside(std::uint64_t address, std::uint64_t last)
{
    InputSummary& summary = m_inputs.back();
    InputState& state = m_states.back();
    const std::uint64_t romLast = m_first + m_bytes.size() - 1;
    // One piece can stick out at both ends, so both sides are tested. With the ROM at 0x1000, a
    // piece at 0x0FF0-0x100F notes 0x0FF0-0x0FFF and counts 16 bytes here; the other 16 are
    // counted by MarkInput.
    if (address < m_first) {
        const std::uint64_t to = std::min(last, m_first - 1);
        state.below.Add(address, to);
        summary.bytes += to - address + 1;
    }
    if (last > romLast) {
        const std::uint64_t from = std::max(address, romLast + 1);
        state.above.Add(from, last);
        summary.bytes += last - from + 1;
    }
}

bool RomImage::StoreInsidePart(std::uint64_t from, std::uint64_t to, const std::uint8_t* inside)
{
    const std::size_t n = static_cast<std::size_t>(to - from + 1);
    // A byte given before must come again unchanged; a piece that changes
    // one stores nothing.
    std::uint64_t changed = 0;
    if (FindChangedByte(from - m_first, inside, n, changed)) {
        const std::uint64_t at = m_first + changed;
        // `changed` counts from the ROM's start and `inside` from `from`, hence the subtraction
        // for the new byte.
        m_strError = "address " + HexAddress(at) + " holds " + HexAddress(m_bytes[changed], 2) + " in "
            + InputHolding(at) + " and " + HexAddress(inside[changed - (from - m_first)], 2) + " in "
            + m_inputs.back().name;
        return false;
    }
    StoreInside(from - m_first, inside, n);
    MarkInput(from - m_first, n);
    AddSpan(m_states.back(), from, to);
    return true;
}

bool RomImage::StoreOtherPiece(std::uint64_t address, std::uint64_t last, const std::uint8_t* bytes)
{
    NoteOutside(address, last);
    const std::uint64_t romLast = m_first + m_bytes.size() - 1;
    // Data wholly outside is no reason to stop: the reading goes on, and EndInput reports the
    // range gathered over the whole input.
    if (last < m_first || address > romLast)
        return true;
    const std::uint64_t from = std::max(address, m_first);
    return StoreInsidePart(from, std::min(last, romLast), bytes + (from - address));
}

bool RomImage::Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    // Pieces that come before any BeginInput are ignored, as there is no input to book them to. An
    // empty piece must leave here, or `count - 1` would wrap.
    if (count == 0 || m_states.empty())
        return true;
    // The last address, kept within 64 bits.
    const std::uint64_t last = address + std::min<std::uint64_t>(count - 1, ~0ull - address);
    NoteInputRange(address, last);
    // The usual piece, a record of a few dozen bytes inside the ROM where
    // no image gave a byte yet.
    if (address >= m_first && last <= m_first + m_bytes.size() - 1 && count <= 64
        && StoreFreshPiece(address - m_first, bytes, count)) {
        AddSpan(m_states.back(), address, last);
        return true;
    }
    return StoreOtherPiece(address, last, bytes);
}

std::string RomImage::OutsideRanges() const
{
    std::string ranges;
    if (m_states.empty())
        return ranges;
    const InputState& state = m_states.back();
    for (const Span* span : {&state.below, &state.above}) {
        if (!span->bAny)
            continue;
        if (!ranges.empty())
            ranges += " and ";
        ranges += HexAddress(span->first) + "-" + HexAddress(span->last);
    }
    return ranges;
}

Status RomImage::EndInput() const
{
    const std::string ranges = OutsideRanges();
    if (ranges.empty())
        return Status::Ok();
    return Status::Failure(m_inputs.back().name + ": data at " + ranges + " lies outside the ROM " + HexAddress(m_first)
                           + "-" + HexAddress(m_first + m_bytes.size() - 1));
}

} // namespace romprep
