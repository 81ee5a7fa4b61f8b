#pragma once
// Raw output file: bytes are written exactly as given (no text conversion),
// buffered in large blocks, into a file of the file system selected when it
// was created (file_system_seam.h). Every write and the close report
// failure, and a failure is sticky: once a write failed, Close() returns 0
// as well.

#include "platform/file_streams.h"

#include <cstddef>
#include <memory>
#include <string>

class CRawOutputFile {
public:
    CRawOutputFile() = default;
    ~CRawOutputFile();
    CRawOutputFile(const CRawOutputFile&) = delete;
    CRawOutputFile& operator=(const CRawOutputFile&) = delete;

    // Creates or truncates the file. Returns 1 or 0.
    int Create(const std::string& path);
    // Creates the file only when no entry of that name exists yet (for
    // temporary files that must not be shared). Returns 1 or 0.
    int CreateExclusive(const std::string& path);

    // Opens the file a run produces at `path` under the output rule
    // (output_files.h): the bytes go to a temporary file whose name starts
    // with tempBase ("Pack.tmp"), which CommitOutput puts in place; Close,
    // or destroying the object, gives it up and leaves the file at the
    // path as it was. Returns 1, or 0 with Refusal() saying why.
    int CreateOutput(const std::string& path, const std::string& tempBase);
    platform::OutputRefusal Refusal() const { return m_refusal; }
    // Finishes an output of CreateOutput: every byte written, synced and
    // in place under its name. Returns 1, or 0 when a write, the sync, the
    // naming or the folder's sync failed; the output is then given up (on
    // a failed folder sync the new file may already stand at the path).
    int CommitOutput();

    // Appends bytes. Returns 1, or 0 when the data could not be written.
    int Write(const char* data, std::size_t size);
    int Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Appends the text followed by CR LF (the line end of every file this
    // system writes). Returns 1 or 0 as Write does.
    int WriteLineCrLf(const std::string& text);

    // Flushes and closes. Returns 1 when every write since Create and the
    // close itself succeeded, else 0. Closing a file that is not open does
    // nothing and returns 1.
    int Close();
    // The same, but the data is synced to disk first: for a finished file
    // that is about to be renamed over an earlier one.
    int CloseSynced();
    bool IsOpen() const { return m_stream != nullptr; }
    bool HasFailed() const { return m_bFailed; }
    // Why the output could not be made, or why its first write, sync,
    // naming or close failed, in the system's words ("No space left on
    // device"); empty while nothing failed, or where the file system does
    // not say. A new Create or CreateOutput clears it.
    const std::string& ErrorText() const { return m_strErrorText; }

    // Test seam: the file accepts this many more bytes, then every write
    // fails as on a full disk. Applies to files created afterwards too.
    static void SetFailAfterBytes(long long nBytes) { s_nFailAfter = nBytes; }
    static void ClearFailure() { s_nFailAfter = -1; }

private:
    int OpenWith(const std::string& path, bool bExclusive);
    int Flush();
    int CloseFile(bool bSync);
    // Keeps the stream's words for the first failure.
    void NoteFailure(const platform::IOutputStream& stream);

    std::unique_ptr<platform::IOutputStream> m_stream; // null while closed
    platform::IOutputFile* m_pOutput = nullptr;          // m_stream, when it is an output of CreateOutput
    platform::OutputRefusal m_refusal = platform::OutputRefusal::None;
    bool m_bFailed = false;
    std::string m_strErrorText;
    std::string m_buffer;
    static long long s_nFailAfter;
};
