// The ELF reader: the bytes a toolchain's own S-records or Intel HEX would
// hold. A file with sections gives its allocated sections with contents at
// their load addresses (elf_sections.cpp); a file without section headers
// gives the bytes the file holds of every loadable segment, at the
// segment's load address. Both read the headers one at a time.

#include "elf_file.h"

#include <string>
#include <vector>

namespace romprep {

namespace elf {

Status ReadSegmentImage(ElfFile& file, IDataSink& sink)
{
    // A first pass checks every program header, so that a file with a bad
    // one hands nothing over.
    std::uint64_t dataSegments = 0;
    for (std::uint64_t index = 0; index < file.programCount; ++index) {
        const Expected<Segment> segment = ReadSegment(file, index);
        if (!segment)
            return segment.Failure();
        if (HoldsData(segment.Value()))
            ++dataSegments;
    }
    if (dataSegments == 0)
        return Status::Failure("no loadable segment holds data");

    std::vector<std::uint8_t> buffer;
    sink.Section("");
    for (std::uint64_t index = 0; index < file.programCount; ++index) {
        const Expected<Segment> read = ReadSegment(file, index);
        if (!read)
            return read.Failure();
        const Segment& segment = read.Value();
        if (segment.type != kLoadSegment)
            continue;
        const std::string name = "segment " + std::to_string(index);
        if (segment.filesz > 0) {
            if (Status copied = CopyToSink(file, segment.offset, segment.filesz, segment.paddr, name, sink, buffer);
                !copied)
                return copied;
        }
        // The memory past the file's bytes is the program's zeros (.bss).
        if (segment.memsz > segment.filesz && segment.filesz <= file.LastAddress() - segment.vaddr) {
            const std::uint64_t zeros = segment.vaddr + segment.filesz;
            sink.Zeros(name, zeros, ClippedSize(zeros, segment.memsz - segment.filesz, file.LastAddress()));
        }
    }
    return Status::Ok();
}

} // namespace elf

Status ReadElfImage(IByteSource& source, IDataSink& sink, const ElfImageOptions& options)
{
    elf::ElfFile file{source};
    if (Status header = elf::ReadFileHeader(file); !header)
        return header;
    if (file.sectionCount > 1)
        return elf::ReadSectionImage(file, sink, options);
    return elf::ReadSegmentImage(file, sink);
}

} // namespace romprep
