#include "file_byte_source.h"

namespace romprep {

bool FileByteSource::Open(const std::string& path)
{
    m_bFailed = false;
    return m_file.Open(path, false) != 0;
}

std::size_t FileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    // Reads in order need no seek: the file's own block buffer serves them.
    if (m_file.GetPosition() != offset && !m_file.Seek(offset))
        return 0;
    const std::size_t n = m_file.ReadRaw(static_cast<char*>(buffer), count);
    if (m_file.HasReadError())
        m_bFailed = true;
    return n;
}

} // namespace romprep
