#pragma once
// An image file as a byte source, read through the platform's input file:
// the path is taken as the user wrote it (a Windows path from the user's
// notes, a name in another letter case than on disk), and on a mounted
// memory volume the file comes from there.

#include "image_reader.h"

#include "platform/text_input_file.h"

#include <string>

namespace romprep {

class FileByteSource : public IByteSource {
public:
    // Returns false when the file cannot be opened (or is a folder).
    bool Open(const std::string& path);
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;
    bool Failed() const override { return m_bFailed; }

private:
    CTextInputFile m_file;
    bool m_bFailed = false;
};

} // namespace romprep
