/*
 * Reads whole files for devini and replaces output files through a temporary one. WriteFileInPlace
 * creates, writes and closes the temporary file, lets accept examine it, and only then renames it
 * over the target.
 */
#include "devini_files.h"

#include "platform/file_system.h"
#include "platform/raw_output_file.h"
#include "platform/text_input_file.h"

#include <unistd.h>

int ReadWholeFile(const std::string& path, std::string& bytes)
{
    CTextInputFile file;
    if (!file.Open(path, false))
        return 0;
    bytes.clear();
    std::string chunk;
    while (file.ReadString(chunk, 1u << 16))
        bytes += chunk;
    file.Close();
    return 1;
}

int WriteFileInPlace(const std::string& path, const std::string& bytes,
                     const std::function<int(const std::string& tempPath)>& accept)
{
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    // The same folder keeps the rename within one file system. Process 42 first tries
    // ".devini-42-0.tmp".
    const std::string stem = parts.drive + parts.dir + ".devini-" + std::to_string(::getpid());
    CRawOutputFile file;
    std::string temp;
    for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
        temp = stem + "-" + std::to_string(attempt) + ".tmp";
        file.CreateExclusive(temp);
    }
    if (!file.IsOpen())
        return 0;
    const int bWritten = file.Write(bytes);
    // CloseSynced comes first so that the file is closed even after a failed write.
    if (!file.CloseSynced() || !bWritten) {
        platform::RemoveFile(temp);
        return 0;
    }
    if (accept && !accept(temp)) {
        platform::RemoveFile(temp);
        return -1;
    }
    if (!platform::RenameFile(temp, path)) {
        platform::RemoveFile(temp);
        return 0;
    }
    return 1;
}
