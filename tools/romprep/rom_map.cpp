#include "rom_map.h"

#include "rom_target.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace romprep {

namespace {

constexpr std::uint64_t kColumns = 64;

struct MapRange {
    std::uint64_t first = 0; // addresses, inclusive
    std::uint64_t last = 0;
    std::string label;       // empty: a gap
};

// The names of the inputs whose count in `active` is not 0.
std::string Label(const RomImage& rom, const std::vector<int>& active)
{
    std::string label;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (active[i] == 0)
            continue;
        if (!label.empty())
            label += ", ";
        label += rom.Inputs()[i].name;
    }
    return label;
}

// The map's ranges as they are found, in address order: a range that goes
// on from the last one under the same label joins it.
class RangeList {
public:
    explicit RangeList(const RomImage& rom) : m_rom(rom) {}

    void Add(std::uint64_t from, std::uint64_t to, std::string label)
    {
        if (!m_ranges.empty() && m_ranges.back().label == label && m_ranges.back().last + 1 == from)
            m_ranges.back().last = to - 1;
        else
            m_ranges.push_back(MapRange{from, to - 1, std::move(label)});
    }

    // A stretch no kept range covers: gaps, and the unnamed runs in them.
    void AddUncovered(std::uint64_t from, std::uint64_t to)
    {
        std::uint64_t first = 0;
        std::uint64_t count = 0;
        std::uint64_t at = from;
        while (at < to && m_rom.NextGivenRun(at - m_rom.First(), first, count) && m_rom.First() + first < to) {
            const std::uint64_t runFrom = m_rom.First() + first;
            const std::uint64_t runTo = std::min(runFrom + count, to);
            if (runFrom > at)
                Add(at, runFrom, std::string());
            Add(runFrom, runTo, "image data");
            at = runTo;
        }
        if (at < to)
            Add(at, to, std::string());
    }

    std::vector<MapRange>& Ranges() { return m_ranges; }

private:
    const RomImage& m_rom;
    std::vector<MapRange> m_ranges;
};

// Where each input's ranges begin (+1 for the input) and end (-1), in
// address order.
std::vector<std::pair<std::uint64_t, std::pair<std::size_t, int>>> RangeEdges(const RomImage& rom)
{
    std::vector<std::pair<std::uint64_t, std::pair<std::size_t, int>>> edges;
    for (std::size_t i = 0; i < rom.Inputs().size(); ++i) {
        for (const RomImage::Range& range : rom.InputRanges(i)) {
            edges.push_back({range.first, {i, +1}});
            edges.push_back({range.last + 1, {i, -1}});
        }
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

// The ROM cut where the set of images that give its bytes changes. Bytes
// that an image gave but no longer names (past the bound of kept spans)
// are "image data".
std::vector<MapRange> MapRanges(const RomImage& rom)
{
    const std::uint64_t end = rom.First() + rom.Size(); // one past the last address
    const auto edges = RangeEdges(rom);
    RangeList ranges(rom);
    std::vector<int> active(rom.Inputs().size(), 0);
    std::uint64_t at = rom.First();
    std::size_t e = 0;
    while (at < end) {
        while (e < edges.size() && edges[e].first <= at) {
            active[edges[e].second.first] += edges[e].second.second;
            ++e;
        }
        const std::uint64_t next = e < edges.size() ? std::min(edges[e].first, end) : end;
        const std::string label = Label(rom, active);
        if (label.empty())
            ranges.AddUncovered(at, next);
        else
            ranges.Add(at, next, label);
        at = next;
    }
    return std::move(ranges.Ranges());
}

} // namespace

std::string FormatRomMap(const RomImage& rom, std::uint8_t fill)
{
    const std::uint64_t first = rom.First();
    const std::uint64_t last = first + rom.Size() - 1;
    const int digits = last <= 0xFFFFFF ? 6 : 8;
    const std::size_t countWidth = std::to_string(rom.Size()).size();
    std::string text = "map of the ROM " + HexAddress(first, digits) + "-" + HexAddress(last, digits) + ":\n";
    for (const MapRange& range : MapRanges(rom)) {
        std::string count = std::to_string(range.last - range.first + 1);
        count.insert(0, countWidth - count.size(), ' ');
        text += "  " + HexAddress(range.first, digits) + "-" + HexAddress(range.last, digits) + "  " + count
            + " bytes  " + (range.label.empty() ? "gap, filled with " + HexAddress(fill, 2) : range.label) + "\n";
    }

    // Columns of `cell` bytes, the last one shorter where the size asks.
    const std::uint64_t cell = (rom.Size() + kColumns - 1) / kColumns;
    std::string picture;
    for (std::uint64_t offset = 0; offset < rom.Size(); offset += cell) {
        const std::uint64_t length = std::min(cell, rom.Size() - offset);
        const std::uint64_t given = rom.GivenBytes(offset, length);
        picture += given == length ? '#' : given == 0 ? '.' : '+';
    }
    text += "  " + HexAddress(first, digits) + " |" + picture + "| " + HexAddress(last, digits) + "\n";
    text += "  one column is " + std::to_string(cell) + (cell == 1 ? " byte" : " bytes")
        + ": # image data, . fill, + both\n";
    return text;
}

} // namespace romprep
