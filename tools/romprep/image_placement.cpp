/*
 * Data passes from a reader through here to the ROM's sink, moved by the offset on the way, while
 * Note and NoteOutside record where it fell. Outside data is filed under the name the latest
 * Section call gave, so that call must come before the section's pieces. Zeros and LeftOut only
 * keep records. OutsideAdvice and ZeroWarnings turn the records into messages once the image has
 * been read.
 */
#include "image_placement.h"

#include "rom_target.h"

#include <algorithm>
#include <utility>

namespace romprep {

namespace {

std::string RangeText(std::uint64_t first, std::uint64_t last) { return HexAddress(first) + "-" + HexAddress(last); }

} // namespace

void ImagePlacement::Range::Add(std::uint64_t from, std::uint64_t to)
{
    // Until bAny is set, first and last are zeros that stand for no address; a minimum taken with
    // them would stick at 0.
    first = bAny ? std::min(first, from) : from;
    last = bAny ? std::max(last, to) : to;
    bAny = true;
}

// romSize must be at least 1, since the end is kept as the last address, inclusive: 0x8000 bytes
// from 0x8000 on give m_romLast 0xFFFF.
ImagePlacement::ImagePlacement(IDataSink& rom, std::uint64_t romFirst, std::uint64_t romSize,
                               const AddressOffset& offset, std::string imageName)
    : m_rom(rom), m_romFirst(romFirst), m_romLast(romFirst + romSize - 1), m_offset(offset),
      m_strName(std::move(imageName))
{
}

std::string ImagePlacement::RomRange() const { return RangeText(m_romFirst, m_romLast); }

bool ImagePlacement::Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    // Every piece of an image passes here: the usual one, unmoved, in the
    // ROM and above the lowest address given before, costs a few
    // comparisons; a move and the messages are elsewhere.
    if (count == 0)
        return true;
    const std::uint64_t last = address + (count - 1);
    // The short way can do without Note because only m_given.last and m_bInside can change there:
    // the piece starts no lower than m_given.first, so m_rawLow stands. The first piece takes the
    // long way, which sets up m_given.
    if (m_offset.amount != 0 || !m_given.bAny || address < m_given.first || address < m_romFirst || last > m_romLast)
        return PlaceOther(address, bytes, count);
    if (last > m_given.last)
        m_given.last = last;
    m_bInside = true;
    return Pass(address, bytes, count);
}

bool ImagePlacement::PlaceOther(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    // The reader keeps the last byte within 64 bits; the move must too.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    // Testing both ends is enough, as the whole piece moves by one amount. Data has already
    // returned for a count of 0.
    if (!m_offset.Move(address, first) || !m_offset.Move(address + (count - 1), last)) {
        m_strError = m_strName + ": --offset " + OffsetText(m_offset) + " moves data at " + HexAddress(address)
            + " out of the 64-bit address space";
        m_bStopped = true;
        return false;
    }
    // Noted before the ROM sees it, so that OutsideAdvice knows of the piece even if the ROM
    // refuses it.
    Note(address, first, last);
    return Pass(first, bytes, count);
}

bool ImagePlacement::Pass(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    if (m_rom.Data(address, bytes, count))
        return true;
    m_bStopped = true;
    return false;
}

Status ImagePlacement::Stopped() const { return m_strError.empty() ? m_rom.Stopped() : Status::Failure(m_strError); }

void ImagePlacement::Note(std::uint64_t raw, std::uint64_t first, std::uint64_t last)
{
    if (!m_given.bAny) {
        m_given = Range{true, first, last};
        m_rawLow = raw;
    } else {
        if (first < m_given.first) {
            m_given.first = first;
            m_rawLow = raw; // a move keeps the order of addresses
        }
        if (last > m_given.last)
            m_given.last = last;
    }
    if (first >= m_romFirst && last <= m_romLast) {
        m_bInside = true;
        return;
    }
    // A piece across an edge counts as both inside and outside: with the ROM at 0x8000-0xFFFF, one
    // at 0xFFF0-0x1000F sets m_bInside here, and NoteOutside then records 0x10000-0x1000F.
    if (last >= m_romFirst && first <= m_romLast)
        m_bInside = true;
    NoteOutside(first, last);
}

void ImagePlacement::NoteOutside(std::uint64_t first, std::uint64_t last)
{
    m_bOutside = true;
    if (m_current.empty()) {
        m_bUnnamedOutside = true;
        return;
    }
    // The search by name runs once per Section call, at its first piece outside; later pieces
    // reuse m_currentRecord. A name that already has an entry gets it back, so its ranges grow
    // together.
    if (!m_bCurrentRecorded) {
        m_bCurrentRecorded = true;
        const auto it = std::find_if(m_outside.begin(), m_outside.end(),
                                     [this](const SectionOutside& s) { return s.name == m_current; });
        if (it != m_outside.end()) {
            m_currentRecord = static_cast<std::size_t>(it - m_outside.begin());
        } else if (m_outside.size() < kNamedParts) {
            m_currentRecord = m_outside.size();
            m_outside.push_back(SectionOutside{m_current, {}, {}});
        } else {
            m_currentRecord = m_outside.size(); // none: counted
            ++m_moreOutside;
        }
    }
    // An index equal to the size means no entry; it stays so because a full list grows no more.
    if (m_currentRecord == m_outside.size())
        return;
    SectionOutside& section = m_outside[m_currentRecord];
    // These tests also keep the edge arithmetic from wrapping: an address below m_romFirst proves
    // it is not 0, and one above m_romLast proves it is not the highest.
    if (first < m_romFirst)
        section.below.Add(first, std::min(last, m_romFirst - 1));
    if (last > m_romLast)
        section.above.Add(std::max(first, m_romLast + 1), last);
}

void ImagePlacement::Section(std::string_view name)
{
    m_current = std::string(name);
    m_bCurrentRecorded = false;
}

void ImagePlacement::Zeros(std::string_view what, std::uint64_t address, std::uint64_t size)
{
    if (size == 0)
        return;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    // Moved like the data; what would leave the address space lies outside
    // the ROM anyway.
    if (!m_offset.Move(address, first) || !m_offset.Move(address + (size - 1), last))
        return;
    // One byte inside the ROM is enough to be kept; the range stored is clipped to the ROM.
    if (last < m_romFirst || first > m_romLast)
        return;
    if (m_zeros.size() == kNamedParts) {
        ++m_moreZeros;
        return;
    }
    m_zeros.push_back(ZeroPart{std::string(what), std::max(first, m_romFirst), std::min(last, m_romLast)});
}

void ImagePlacement::LeftOut(std::string_view name)
{
    if (std::find(m_leftOut.begin(), m_leftOut.end(), name) == m_leftOut.end())
        m_leftOut.emplace_back(name);
}

std::string ImagePlacement::OutsideAdvice() const
{
    if (!m_bOutside)
        return "";
    // Wholly outside, and no larger than the ROM: linked for other
    // addresses. The offset moves its lowest byte to the ROM's first.
    if (!m_bInside && m_given.last - m_given.first <= m_romLast - m_romFirst) {
        // Measured from the address before the move, so the offset shown replaces the one in use
        // and is not added to it.
        const AddressOffset fits = AddressOffset::Between(m_rawLow, m_romFirst);
        return m_strName + ": data at " + RangeText(m_given.first, m_given.last) + " lies outside the ROM "
            + RomRange() + "; if the image was linked for other addresses, --offset " + OffsetText(fits)
            + " before it moves it into the ROM";
    }
    // No option is offered for an image wholly outside and too large to fit, or where outside data
    // has no section name to give to --remove-section.
    if (!m_bInside || m_bUnnamedOutside || m_outside.empty())
        return "";
    std::string list;
    std::string options;
    for (const SectionOutside& section : m_outside) {
        if (!list.empty())
            list += ", ";
        list += section.name + " at ";
        if (section.below.bAny)
            list += RangeText(section.below.first, section.below.last);
        if (section.below.bAny && section.above.bAny)
            list += " and ";
        if (section.above.bAny)
            list += RangeText(section.above.first, section.above.last);
        options += " --remove-section " + section.name;
    }
    if (m_outside.size() == 1 && m_moreOutside == 0)
        return m_strName + ": section " + list + " lies outside the ROM " + RomRange()
            + "; if it is not ROM data, leave it out with" + options;
    // The names past kNamedParts were only counted, so a full list of options cannot be written.
    if (m_moreOutside > 0) {
        list += " and " + std::to_string(m_moreOutside) + " more";
        options = " --remove-section NAME for each";
    }
    return m_strName + ": sections " + list + " lie outside the ROM " + RomRange()
        + "; if they are not ROM data, leave them out with" + options;
}

std::vector<std::string> ImagePlacement::ZeroWarnings(std::uint8_t fill) const
{
    std::vector<std::string> warnings;
    for (const ZeroPart& part : m_zeros)
        warnings.push_back(m_strName + ": " + part.what + " at " + RangeText(part.first, part.last)
                           + " has no contents in the file but lies in the ROM, which holds the fill byte "
                           + HexAddress(fill, 2) + " there, not zeros");
    if (m_moreZeros > 0)
        warnings.push_back(m_strName + ": " + std::to_string(m_moreZeros)
                           + " more parts without contents lie in the ROM");
    return warnings;
}

} // namespace romprep
