#pragma once
// Between a reader and the ROM image: moves every piece of one image by
// its --offset, and keeps what the messages need about where the image's
// parts fell. Data outside the ROM is still handed on (the ROM image names
// it and refuses the image); what this adds is the advice that fits: an
// image that lies wholly outside the ROM but would fit it was linked for
// other addresses (--offset), while ELF sections outside beside data inside
// are other memories' data (EEPROM, RAM) that --remove-section leaves out.
// It also keeps the sections without contents (.bss) whose run addresses
// lie in the ROM, where the program finds the fill byte instead of zeros,
// and the sections left out as asked. What it keeps is bounded: a few
// sections are named, the rest counted.

#include "address_offset.h"
#include "image_reader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace romprep {

class ImagePlacement : public IDataSink {
public:
    // The ROM covers `romSize` bytes from `romFirst` on; `imageName` stands
    // in the messages.
    ImagePlacement(IDataSink& rom, std::uint64_t romFirst, std::uint64_t romSize, const AddressOffset& offset,
                   std::string imageName);

    // Moves the piece and hands it on. False where the offset would move a
    // byte out of the 64-bit address space, or where the ROM refused it.
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override;
    // Why: its own message, or the ROM's.
    Status Stopped() const override;
    // Whether it stopped the reading (so that a reader's failure is the
    // sink's, whose message names the image already).
    bool HasStopped() const { return m_bStopped; }
    void Section(std::string_view name) override;
    void Zeros(std::string_view what, std::uint64_t address, std::uint64_t size) override;
    void LeftOut(std::string_view name) override;

    // After the image, where some of its data lies outside the ROM: the
    // message that says so and which option fits, or empty where neither
    // does (or nothing lies outside).
    std::string OutsideAdvice() const;
    // One warning (without "romprep: warning: ") for each part without
    // contents that lies in the ROM.
    std::vector<std::string> ZeroWarnings(std::uint8_t fill) const;
    // The names of the sections left out, each once.
    const std::vector<std::string>& LeftOutSections() const { return m_leftOut; }

    // How many sections outside the ROM, and parts without contents inside
    // it, are named; more are counted.
    static constexpr std::size_t kNamedParts = 8;

private:
    struct Range {
        bool bAny = false;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        void Add(std::uint64_t from, std::uint64_t to);
    };
    struct SectionOutside {
        std::string name;
        Range below; // its data before the ROM
        Range above; // and after it
    };
    struct ZeroPart {
        std::string what;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    // A piece other than the usual one: moved by the offset, noted and
    // handed on; false where the move leaves the 64-bit address space.
    bool PlaceOther(std::uint64_t address, const std::uint8_t* bytes, std::size_t count);
    // Hands a piece on to the ROM, noting a refusal.
    inline bool Pass(std::uint64_t address, const std::uint8_t* bytes, std::size_t count);
    // Where a piece fell: `raw` its first address as the image gave it,
    // first and last as moved.
    void Note(std::uint64_t raw, std::uint64_t first, std::uint64_t last);
    void NoteOutside(std::uint64_t first, std::uint64_t last);
    std::string RomRange() const;

    IDataSink& m_rom;
    std::uint64_t m_romFirst;
    std::uint64_t m_romLast;
    AddressOffset m_offset;
    std::string m_strName;
    std::string m_strError; // why it stopped the reading itself
    bool m_bStopped = false;

    Range m_given;                 // every address the image gave data at, moved
    std::uint64_t m_rawLow = 0;    // the lowest of them before the move
    bool m_bInside = false;        // some of its data lies inside the ROM
    bool m_bOutside = false;       // and some outside
    bool m_bUnnamedOutside = false; // data outside that no named section holds

    std::string m_current;              // the section the pieces come from
    std::size_t m_currentRecord = 0;    // its entry in m_outside, when it has one
    bool m_bCurrentRecorded = false;    // it has one, or is counted in m_moreOutside
    std::vector<SectionOutside> m_outside;
    std::uint64_t m_moreOutside = 0;

    std::vector<ZeroPart> m_zeros;
    std::uint64_t m_moreZeros = 0;
    std::vector<std::string> m_leftOut;
};

} // namespace romprep
