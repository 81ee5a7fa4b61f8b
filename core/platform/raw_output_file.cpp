#include "platform/raw_output_file.h"

#include "platform/file_system_seam.h"
#include "platform/secret_memory.h"
#include "platform/system_error_text.h"

#include <cerrno>

namespace {
constexpr std::size_t kBlockSize = 1u << 18;
}

long long CRawOutputFile::s_nFailAfter = -1;

CRawOutputFile::~CRawOutputFile() { Close(); }

void CRawOutputFile::NoteFailure(const platform::IOutputStream& stream)
{
    if (m_strErrorText.empty())
        m_strErrorText = stream.ErrorText();
}

int CRawOutputFile::OpenWith(const std::string& path, bool bExclusive)
{
    Close();
    using Creation = platform::IFileSystem::Creation;
    m_stream = platform::SelectedFileSystem().CreateForWriting(path, bExclusive ? Creation::Exclusive : Creation::Truncate);
    m_pOutput = nullptr;
    m_refusal = m_stream ? platform::OutputRefusal::None : platform::OutputRefusal::CannotCreate;
    m_strErrorText.clear();
    if (!m_stream)
        return 0;
    m_bFailed = false;
    m_buffer.clear();
    m_buffer.reserve(kBlockSize);
    return 1;
}

int CRawOutputFile::CreateOutput(const std::string& path, const std::string& tempBase)
{
    Close();
    m_strErrorText.clear();
    std::unique_ptr<platform::IOutputFile> output =
        platform::SelectedFileSystem().CreateOutput(path, tempBase, m_refusal, m_strErrorText);
    if (!output)
        return 0;
    m_pOutput = output.get();
    m_stream = std::move(output);
    m_bFailed = false;
    m_buffer.clear();
    m_buffer.reserve(kBlockSize);
    return 1;
}

int CRawOutputFile::CommitOutput()
{
    if (!IsOpen() || !m_pOutput)
        return 0;
    Flush();
    if (!m_bFailed && !m_pOutput->Commit()) {
        m_bFailed = true;
        NoteFailure(*m_pOutput);
    }
    m_stream.reset(); // an output not committed is given up here
    m_pOutput = nullptr;
    // The last block stays in the buffer: it ends a packed file with its
    // password line, which is not given back unwiped.
    platform::WipeString(m_buffer);
    m_buffer.shrink_to_fit();
    return m_bFailed ? 0 : 1;
}

int CRawOutputFile::Create(const std::string& path)
{
    return OpenWith(path, false);
}

int CRawOutputFile::CreateExclusive(const std::string& path)
{
    return OpenWith(path, true);
}

int CRawOutputFile::Flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size() && !m_bFailed) {
        std::size_t want = m_buffer.size() - done;
        if (s_nFailAfter >= 0) {
            if (s_nFailAfter == 0) {
                m_bFailed = true;
                if (m_strErrorText.empty())
                    m_strErrorText = platform::ErrnoText(ENOSPC); // as a full disk says it
                break;
            }
            if (static_cast<long long>(want) > s_nFailAfter)
                want = static_cast<std::size_t>(s_nFailAfter);
        }
        const long long n = m_stream->Write(m_buffer.data() + done, want);
        if (n <= 0) {
            m_bFailed = true;
            NoteFailure(*m_stream);
            break;
        }
        done += static_cast<std::size_t>(n);
        if (s_nFailAfter >= 0)
            s_nFailAfter -= n;
    }
    m_buffer.clear();
    return m_bFailed ? 0 : 1;
}

int CRawOutputFile::Write(const char* data, std::size_t size)
{
    if (!IsOpen() || m_bFailed)
        return 0;
    if (m_buffer.size() + size > kBlockSize && !Flush())
        return 0;
    if (size >= kBlockSize) {
        m_buffer.assign(data, size);
        return Flush();
    }
    m_buffer.append(data, size);
    return 1;
}

int CRawOutputFile::WriteLineCrLf(const std::string& text)
{
    if (!IsOpen() || m_bFailed)
        return 0;
    if (m_buffer.size() + text.size() + 2 > kBlockSize) {
        // Past the block: through Write, which flushes first.
        return Write(text) && Write("\r\n", 2);
    }
    m_buffer.append(text);
    m_buffer.push_back('\r');
    m_buffer.push_back('\n');
    return 1;
}

int CRawOutputFile::Close()
{
    return CloseFile(false);
}

int CRawOutputFile::CloseSynced()
{
    return CloseFile(true);
}

int CRawOutputFile::CloseFile(bool bSync)
{
    if (!IsOpen())
        return 1;
    Flush();
    if (bSync && !m_bFailed && !m_stream->Sync()) {
        m_bFailed = true;
        NoteFailure(*m_stream);
    }
    if (!m_stream->Close()) {
        m_bFailed = true;
        NoteFailure(*m_stream);
    }
    m_stream.reset();
    m_pOutput = nullptr;
    // The last block stays in the buffer: it ends a packed file with its
    // password line, which is not given back unwiped.
    platform::WipeString(m_buffer);
    m_buffer.shrink_to_fit();
    return m_bFailed ? 0 : 1;
}
