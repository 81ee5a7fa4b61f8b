#pragma once
// The ROM image that a run builds: every byte of the ROM, the fill byte
// where no image gives one. It is the sink of every input image in turn and
// keeps, per input, what the summary shows and what its messages need: the
// bytes given and their range, where the input's bytes lie (to name it when
// a later image gives another byte at one of its addresses), and the data
// that falls outside the ROM, which is an error and never cut.

#include "image_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace romprep {

class RomImage : public IDataSink {
public:
    // The ROM covers `size` bytes from `first` on.
    RomImage(std::uint64_t first, std::uint64_t size, std::uint8_t fill);

    // The next input image; its name stands in the messages and the summary.
    void BeginInput(const std::string& name);
    // Stores the bytes that lie inside the ROM. Returns false, with
    // Stopped() saying so, when one of them differs from a byte that an
    // image gave at that address before.
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override;
    Status Stopped() const override { return Status::Failure(m_strError); }
    // After the last piece of an input: fails when the input held data
    // outside the ROM.
    Status EndInput() const;

    struct InputSummary {
        std::string name;
        // The addresses the image gave bytes at: a byte given twice (a file
        // of two copies of one image, records repeated) counts once. Data
        // outside the ROM, which is never kept, counts as often as given.
        std::uint64_t bytes = 0;
        std::uint64_t low = 0;   // lowest and highest address of them
        std::uint64_t high = 0;
    };
    const std::vector<InputSummary>& Inputs() const { return m_inputs; }

    std::uint64_t First() const { return m_first; }
    std::uint64_t Size() const { return m_bytes.size(); }
    // Bytes of the ROM that no image gave: they hold the fill byte.
    std::uint64_t FilledBytes() const { return m_bytes.size() - m_nWritten; }
    const std::uint8_t* Bytes() const { return m_bytes.data(); }
    // Whether an image gave the byte at this offset into the ROM, and how
    // many of the `count` bytes from `offset` on an image gave.
    bool IsGiven(std::uint64_t offset) const { return IsWritten(offset); }
    std::uint64_t GivenBytes(std::uint64_t offset, std::uint64_t count) const;
    // The next run of bytes an image gave at or after offset `from`: its
    // first offset and its length. False when no byte from there on was given.
    bool NextGivenRun(std::uint64_t from, std::uint64_t& first, std::uint64_t& count) const;

    // Where the bytes of input `index` lie inside the ROM, as ranges of
    // addresses (first and last, inclusive) in address order, those that
    // touch joined. Complete unless the input gave more scattered pieces
    // than the image keeps (SpansComplete).
    struct Range {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    std::vector<Range> InputRanges(std::size_t index) const;
    bool SpansComplete(std::size_t index) const { return !m_states[index].bSpansFull; }

    // The data of the current input that lies outside the ROM, as EndInput
    // names it ("0x000000-0x003FFF and 0x010000-0x0100FF"); empty when all
    // of it lies inside.
    std::string OutsideRanges() const;

    // Where the inputs' bytes lie is kept as spans of addresses, of all
    // inputs together at most this many (24 bytes each: 6 MiB): an image's
    // pieces in order make one span, a piece given again adds none, but
    // pieces scattered at random could make one each. Past the bound an
    // input's spans are merged; when that frees too little, the input keeps
    // no more, and a byte that only those held is named "an earlier image".
    static constexpr std::size_t kMaxSpans = std::size_t{1} << 18;
    std::size_t KeptSpans() const { return m_nSpans; }

private:
    // Addresses first to last, inclusive.
    struct Span {
        bool bAny = false;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        void Add(std::uint64_t from, std::uint64_t to);
    };
    struct InputState {
        std::vector<Span> spans; // where its bytes inside the ROM lie
        bool bSpansFull = false; // no more are kept: its later bytes may go unnamed
        Span below;              // its data before the ROM
        Span above;              // and after it
        bool bAnyPiece = false;  // it gave a piece (the summary's range is set)
    };
    void AddSpan(InputState& state, std::uint64_t from, std::uint64_t to);
    bool IsWritten(std::uint64_t offset) const { return (m_written[offset >> 6] >> (offset & 63)) & 1u; }
    // Marks bytes the current input gave, counting those it had not given yet.
    void MarkInput(std::uint64_t offset, std::size_t count);
    std::string InputHolding(std::uint64_t address) const;
    // On offsets into the ROM: whether a byte given before differs (then
    // `changed` is its offset), and the store of bytes none of which does.
    bool FindChangedByte(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count,
                         std::uint64_t& changed) const;
    void StoreInside(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);
    // The parts of Data. For every piece: the input's range in the summary,
    // and the store of the usual piece, at most 64 bytes inside the ROM
    // where no image gave a byte (false, storing nothing, where one did);
    // both inline, since every piece of every image passes here. For the
    // others: the piece's data outside the ROM, noted, and the part inside,
    // stored once checked against the bytes given before (false where it
    // changes one).
    inline void NoteInputRange(std::uint64_t address, std::uint64_t last);
    inline bool StoreFreshPiece(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);
    bool StoreOtherPiece(std::uint64_t address, std::uint64_t last, const std::uint8_t* bytes);
    void NoteOutside(std::uint64_t address, std::uint64_t last);
    bool StoreInsidePart(std::uint64_t from, std::uint64_t to, const std::uint8_t* inside);

    std::uint64_t m_first;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::uint64_t> m_written; // one bit per byte of the ROM
    std::uint64_t m_nWritten = 0;
    std::vector<std::uint64_t> m_inputWritten; // the bytes the current input gave, a bit each
    std::vector<InputSummary> m_inputs;
    std::vector<InputState> m_states;
    std::size_t m_nSpans = 0; // of all inputs
    std::string m_strError;
};

} // namespace romprep
