#pragma once
// What the reader tests share: a sink that records every byte handed to it,
// and the reading of one image from bytes in memory.

#include "image_reader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace romprep_test {

// One piece as a reader handed it over.
struct Piece {
    std::uint64_t address = 0;
    std::vector<std::uint8_t> bytes;
};

class RecordingSink : public romprep::IDataSink {
public:
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override
    {
        m_pieces.push_back(Piece{address, std::vector<std::uint8_t>(bytes, bytes + count)});
        for (std::size_t i = 0; i < count; ++i)
            m_image[address + i] = bytes[i];
        return m_nStopAfter < 0 || static_cast<long>(m_pieces.size()) < m_nStopAfter;
    }

    // The bytes by address, the later of two at one address.
    const std::map<std::uint64_t, std::uint8_t>& Image() const { return m_image; }
    const std::vector<Piece>& Pieces() const { return m_pieces; }
    // Makes Data return false on the n-th piece.
    void StopAfter(long n) { m_nStopAfter = n; }

private:
    std::vector<Piece> m_pieces;
    std::map<std::uint64_t, std::uint8_t> m_image;
    long m_nStopAfter = -1;
};

// The outcome of reading one image from bytes.
struct ReadOutcome {
    bool ok = false;
    std::string error;
    RecordingSink sink;
};

using ReaderFunction = bool (*)(romprep::IByteSource&, romprep::IDataSink&, std::string&);

inline ReadOutcome ReadFromBytes(ReaderFunction reader, std::string_view bytes)
{
    ReadOutcome outcome;
    romprep::MemoryByteSource source(bytes);
    outcome.ok = reader(source, outcome.sink, outcome.error);
    return outcome;
}

} // namespace romprep_test
