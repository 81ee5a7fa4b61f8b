#include "devini_files.h"

#include "platform/file_system.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/output_files.h"
#include "platform/temporary_names.h"

#include <vector>

namespace {
// The buffer a stream goes through.
constexpr std::size_t kStreamPiece = 1u << 16;
} // namespace

DeviniRead StreamFile(CTextInputFile& file, std::uint64_t maxBytes, const DeviniPiece& piece)
{
    std::vector<char> buffer(kStreamPiece);
    std::uint64_t nTotal = 0;
    for (;;) {
        const std::size_t n = file.ReadRaw(buffer.data(), buffer.size());
        if (n == 0)
            break;
        nTotal += n;
        if (nTotal > maxBytes)
            return DEVINI_READ_TOO_LARGE;
        piece(buffer.data(), n);
    }
    // A failed read ends the reads as the end of the file would.
    return file.HasReadError() ? DEVINI_READ_FAILED : DEVINI_READ_DONE;
}

DeviniRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    CTextInputFile file;
    if (!file.Open(path, false))
        return DEVINI_READ_CANT_OPEN;
    bytes.clear();
    const DeviniRead result =
        StreamFile(file, maxBytes, [&bytes](char* data, std::size_t size) { bytes.append(data, size); });
    if (result != DEVINI_READ_DONE)
        std::string().swap(bytes);
    return result;
}

Status WriteFileInPlace(const std::string& path, const std::function<Status(CRawOutputFile& file)>& write)
{
    CRawOutputFile file;
    if (!file.CreateOutput(path, platform::kDeviniTemporaryBase))
        return Status::Failure(path + ": " + kCannotWrite);
    if (Status written = write(file); !written)
        return written; // the output is given up with the file
    return file.CommitOutput() ? Status::Ok() : Status::Failure(path + ": " + kCannotWrite);
}

bool TextPasses(const std::string& text, const std::function<bool(const std::string& path)>& check)
{
    platform::MemoryVolume volume;
    const std::string path = "/written";
    volume.PutFile(path, text);
    const platform::ScopedFileSystem onVolume(volume);
    return check(path);
}

bool OutputIsInput(const std::string& input, const std::string& output)
{
    OutputClash clash;
    return FindOutputClash({input}, {output}, clash);
}
