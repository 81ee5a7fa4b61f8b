#include "address_view.h"

#include "rom_target.h"

namespace romprep {

std::string ViewText(AddressView view, std::uint64_t romFirst)
{
    if (view == AddressView::Absolute)
        return "absolute addresses";
    return "relative to the ROM's start " + HexAddress(romFirst);
}

AddressViews::AddressViews(RomImage& rom, bool bByRange, AddressView fixed)
    : m_rom(rom), m_bByRange(bByRange), m_fixed(fixed)
{
    // A ROM at 0 has one view: its addresses are its offsets.
    if (rom.First() == 0) {
        m_bByRange = false;
        m_fixed = AddressView::Absolute;
    }
}

void AddressViews::BeginInput(const std::string& name)
{
    m_strName = name;
    m_rom.BeginInput(name);
    m_staged.clear();
    std::vector<AddressView> views;
    if (m_bByRange)
        views = {AddressView::Absolute, AddressView::Relative};
    else if (m_fixed == AddressView::Relative)
        views = {AddressView::Relative};
    for (const AddressView view : views) {
        const std::uint64_t first = view == AddressView::Absolute ? m_rom.First() : 0;
        Staged staged{view, std::make_unique<RomImage>(first, m_rom.Size(), 0xFF), false};
        staged.image->BeginInput(name);
        m_staged.push_back(std::move(staged));
    }
}

bool AddressViews::Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    // A view whose image gives one address two bytes is out; the reading
    // stops once no view is left.
    bool bAnyLeft = false;
    for (Staged& staged : m_staged) {
        if (!staged.bFailed && !staged.image->Data(address, bytes, count))
            staged.bFailed = true;
        bAnyLeft = bAnyLeft || !staged.bFailed;
    }
    return bAnyLeft;
}

Status AddressViews::Stopped() const { return m_staged.empty() ? m_rom.Stopped() : m_staged.front().image->Stopped(); }

std::string AddressViews::Outside(const Staged& staged) const
{
    return staged.bFailed ? std::string() : staged.image->OutsideRanges();
}

Status AddressViews::Commit(const Staged& staged)
{
    // Run by run in address order: the ROM keeps each run as one span.
    const RomImage& image = *staged.image;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    for (std::uint64_t from = 0; image.NextGivenRun(from, first, count); from = first + count) {
        if (!m_rom.Data(m_rom.First() + first, image.Bytes() + first, static_cast<std::size_t>(count)))
            return m_rom.Stopped();
    }
    if (Status ended = m_rom.EndInput(); !ended)
        return ended;
    m_taken.push_back(staged.view);
    return Status::Ok();
}

Status AddressViews::EndInput()
{
    if (m_staged.empty()) {
        if (Status ended = m_rom.EndInput(); !ended)
            return ended;
        m_taken.push_back(AddressView::Absolute);
        return Status::Ok();
    }
    std::vector<const Staged*> fitting;
    for (const Staged& staged : m_staged)
        if (!staged.bFailed && Outside(staged).empty())
            fitting.push_back(&staged);
    if (fitting.size() == 1)
        return Commit(*fitting.front());
    return NoViewFits(fitting.size() > 1);
}

Status AddressViews::NoViewFits(bool bBothFit) const
{
    const std::string rom = HexAddress(m_rom.First()) + "-" + HexAddress(m_rom.First() + m_rom.Size() - 1);
    const std::string offsets = HexAddress(0) + "-" + HexAddress(m_rom.Size() - 1);
    if (bBothFit) {
        const RomImage::InputSummary& input = m_staged.front().image->Inputs().back();
        return Status::Failure(
            m_strName + ": its data at " + HexAddress(input.low) + "-" + HexAddress(input.high) + " lies in the ROM "
            + rom + " as absolute addresses and in " + offsets
            + " relative to the ROM's start; choose with --addresses absolute or --addresses relative");
    }
    // No view holds it: the bytes the image gives twice, differently, are
    // wrong in every view; otherwise each view has data outside.
    for (const Staged& staged : m_staged)
        if (staged.bFailed)
            return staged.image->Stopped();
    if (m_staged.size() == 1)
        return Status::Failure(m_strName + ": data at " + Outside(m_staged.front()) + " lies outside " + offsets
                               + ", the ROM's addresses relative to its start " + HexAddress(m_rom.First()));
    return Status::Failure(m_strName + ": data at " + Outside(m_staged.front()) + " lies outside the ROM " + rom
                           + ", and data at " + Outside(m_staged.back()) + " outside " + offsets
                           + ", its addresses relative to its start");
}

} // namespace romprep
