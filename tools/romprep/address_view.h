#pragma once
// How the addresses of an image are taken. A toolchain links a program at
// the ROM's own addresses (absolute: 0x8000 to 0xFFFF for a ROM at
// 0x8000), but the Intel HEX data file of a section counts from the ROM's
// first byte (relative: 0x0000 to 0x7FFF), and so do the file romprep
// writes for it and the file `ravelist -u` unpacks. Both must go in again
// and give the same ROM.
//
// For an Intel HEX ROM that does not start at 0 each image is taken in the
// view that holds all of its data: one that lies wholly in the ROM's
// addresses is absolute, one that lies wholly in 0 to size - 1 relative.
// Where both hold it (a ROM that starts below its own size, an image in
// the addresses the two share) nothing tells which the toolchain meant,
// and the run asks for a choice (--addresses). Given that choice, or for
// any other ROM, every image is taken in one view: absolute unless
// relative is chosen.
//
// An image to be taken by its range is read into a staging image per view
// (at most 64 KiB each, the largest Intel HEX ROM) and goes into the ROM
// only once the whole file is read and the view decided.

#include "rom_image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace romprep {

enum class AddressView { Absolute, Relative };

class AddressViews : public IDataSink {
public:
    // `byRange`: each image takes the view that holds it (an Intel HEX ROM
    // off 0 without a choice); otherwise every image is taken in `fixed`.
    AddressViews(RomImage& rom, bool bByRange, AddressView fixed);

    // Whether the run takes images in another way than at their own
    // addresses, so that the summary says which view each took.
    bool ViewsShown() const { return m_bByRange || m_fixed == AddressView::Relative; }

    // The next input image (RomImage::BeginInput).
    void BeginInput(const std::string& name);
    // Where the reader hands the image's data: the ROM itself, or the
    // staging images.
    IDataSink& Sink() { return m_staged.empty() ? static_cast<IDataSink&>(m_rom) : *this; }
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override;
    // Once no view is left: why the first one refused the image.
    Status Stopped() const override;
    // After the last piece: decides the view, puts the image into the ROM
    // and ends it there. Fails when no view takes the image whole, when
    // both would (and no choice was made), or when the ROM refuses it.
    Status EndInput();

    // The view each input was taken in, in order.
    const std::vector<AddressView>& Taken() const { return m_taken; }

private:
    struct Staged {
        AddressView view;
        std::unique_ptr<RomImage> image; // counted from 0 (relative) or the ROM's first address
        bool bFailed = false;            // a byte given twice, differently: its error is the image's
    };
    Status Commit(const Staged& staged);
    // Why an image is taken in no view: it fits both, or neither.
    Status NoViewFits(bool bBothFit) const;
    std::string Outside(const Staged& staged) const;

    RomImage& m_rom;
    bool m_bByRange;
    AddressView m_fixed;
    std::string m_strName;
    std::vector<Staged> m_staged; // empty: the image goes to the ROM directly
    std::vector<AddressView> m_taken;
};

// How the summary names a view: "absolute addresses", "relative to the
// ROM's start 0x008000".
std::string ViewText(AddressView view, std::uint64_t romFirst);

} // namespace romprep
