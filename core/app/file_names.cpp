#include "app/file_names.h"

#include "check/messages.h"
#include "text/ascii_case.h"

#include <cstddef>

using platform::PathStyle;

int g_bDefaultFolderUsed = 0;

namespace {

// Characters a drive, a folder, a name or an extension must not hold. The
// drive may hold its colon; on a POSIX host a separator is never an offence.
constexpr const char* kDriveOffences = "\"*,/;<>?|";
constexpr const char* kPartOffences = "\"*,/:;<>?|";
constexpr const char* kPosixPartOffences = "\"*,:;<>?|";

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

class CHostFileNameQueries : public IFileNameQueries {
public:
    std::string ProgramPath() const override { return platform::ProgramPath(); }
    std::string CurrentFolder() const override { return platform::CurrentFolder(); }
    std::string DocumentsFolder() const override { return platform::DocumentsFolder(); }
    bool IsFolder(const std::string& path) const override { return platform::IsFolder(path); }
    int FindFirstEntry(const std::string& pattern, platform::FoundEntry& entry) const override
    {
        return platform::FindFirstEntry(pattern, entry);
    }
};

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

bool HoldsAny(const std::string& text, const char* characters)
{
    return text.find_first_of(characters) != std::string::npos;
}

// The separator that ends the folder part for the name rules: Windows paths
// name their folders with "\" only; POSIX paths with either kind.
bool IsNameSeparator(char c, PathStyle style)
{
    return c == '\\' || (style == PathStyle::Posix && c == '/');
}

std::size_t LastNameSeparator(const std::string& path, PathStyle style)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsNameSeparator(path[i - 1], style))
            return i - 1;
    return std::string::npos;
}

// Compares at most `count` characters ignoring letter case; a text that ends
// first agrees only when the other ends at the same place.
bool EqualNoCase(const std::string& a, const std::string& b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const char ca = i < a.size() ? text::LowerAscii(a[i]) : '\0';
        const char cb = i < b.size() ? text::LowerAscii(b[i]) : '\0';
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
    return true;
}

// The text after the first "." of a name, empty when it has none.
std::string ExtensionAfterFirstDot(const std::string& name)
{
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Walks the components of the current folder: the first one (the drive, or
// empty before a leading separator) followed by a separator, then each
// further component in order, an empty one included, so that the leading
// "\\" of a network folder survives. Returns the text up to and including
// the first component equal to `wanted` (letter case counts), or empty.
std::string FolderUpTo(const std::string& current, const std::string& wanted, PathStyle style)
{
    const char sep = platform::PreferredSeparator(style);
    std::size_t pos = 0;
    while (pos < current.size() && !platform::IsSeparator(current[pos], style))
        ++pos;
    std::string candidate = current.substr(0, pos) + sep;
    while (pos < current.size()) {
        const std::size_t begin = pos + 1;
        std::size_t end = begin;
        while (end < current.size() && !platform::IsSeparator(current[end], style))
            ++end;
        pos = end;
        const std::string component = current.substr(begin, end - begin);
        candidate += component;
        if (component == wanted)
            return candidate;
        candidate += sep;
    }
    return std::string();
}

} // namespace

const IFileNameQueries& HostFileNameQueries()
{
    static const CHostFileNameQueries queries;
    return queries;
}

std::string GetModuleFolder(PathStyle style, const IFileNameQueries& fs)
{
    const platform::PathParts parts = platform::SplitPath(fs.ProgramPath(), style);
    return parts.drive + parts.dir;
}

std::string GetModuleFolder()
{
    return GetModuleFolder(platform::HostPathStyle(), HostFileNameQueries());
}

std::string NormalizePath(const std::string& path, PathStyle style, const IFileNameQueries& fs)
{
    const std::string trimmed = Trim(path);
    platform::FoundEntry entry;
    if (trimmed.empty() || !fs.FindFirstEntry(trimmed, entry))
        return trimmed;
    const platform::PathParts parts = platform::SplitPath(trimmed, style);
    std::string full = platform::FullPath(parts.drive + parts.dir, fs.CurrentFolder(), style);
    if (full.empty() || !platform::IsSeparator(full.back(), style))
        full += platform::PreferredSeparator(style);
    return full + entry.name;
}

std::string NormalizePath(const std::string& path)
{
    return NormalizePath(path, platform::HostPathStyle(), HostFileNameQueries());
}

FileNameCheck CheckFileName(const std::string& path, PathStyle style)
{
    const platform::PathParts parts = platform::SplitPath(path, style);
    const char* partOffences = style == PathStyle::Posix ? kPosixPartOffences : kPartOffences;
    if (HoldsAny(parts.drive, kDriveOffences))
        return FILE_NAME_ILLEGAL_CHAR;
    if (HoldsAny(parts.dir, partOffences) || HoldsAny(parts.fname, partOffences) || HoldsAny(parts.ext, partOffences))
        return FILE_NAME_ILLEGAL_CHAR;
    if (!parts.fname.empty() && parts.fname[0] == '-')
        return FILE_NAME_ILLEGAL_CHAR;
    return FILE_NAME_VALID;
}

FileNameCheck CheckFileName(const std::string& path)
{
    return CheckFileName(path, platform::HostPathStyle());
}

bool FileExists(const std::string& path, const IFileNameQueries& fs)
{
    const std::string trimmed = Trim(path);
    platform::FoundEntry entry;
    return !trimmed.empty() && fs.FindFirstEntry(trimmed, entry) && !entry.bFolder;
}

bool FileExists(const std::string& path)
{
    return FileExists(path, HostFileNameQueries());
}

std::string GetDefaultFolder(PathStyle style, const IFileNameQueries& fs)
{
    const char sep = platform::PreferredSeparator(style);
    const std::string current = fs.CurrentFolder();
    std::string folder = FolderUpTo(current, "dev", style);
    if (folder.empty() || !fs.IsFolder(folder)) {
        folder = FolderUpTo(current, "KESTRA", style);
        if (!folder.empty())
            folder += std::string(1, sep) + "eclipse" + sep + "workspace";
        if (folder.empty() || !fs.IsFolder(folder))
            folder = fs.DocumentsFolder();
    }
    // The same folder written differently on every later call, so that a
    // file dialog opens there again instead of where it was left.
    if (g_bDefaultFolderUsed)
        folder += std::string(1, sep) + "." + sep;
    g_bDefaultFolderUsed = 1;
    return folder;
}

std::string GetDefaultFolder()
{
    return GetDefaultFolder(platform::HostPathStyle(), HostFileNameQueries());
}

std::string GetNamePart(const std::string& path, PathStyle style)
{
    const std::size_t sep = LastNameSeparator(path, style);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GetNamePart(const std::string& path)
{
    return GetNamePart(path, platform::HostPathStyle());
}

bool HasFolderSeparator(const std::string& path, PathStyle style)
{
    return LastNameSeparator(path, style) != std::string::npos;
}

bool HasFolderSeparator(const std::string& path)
{
    return HasFolderSeparator(path, platform::HostPathStyle());
}

std::string ReplaceFolder(const std::string& path, const std::string& folder, PathStyle style)
{
    return folder + platform::PreferredSeparator(style) + GetNamePart(path, style);
}

std::string ReplaceFolder(const std::string& path, const std::string& folder)
{
    return ReplaceFolder(path, folder, platform::HostPathStyle());
}

std::string ReplaceBaseName(const std::string& path, const std::string& base, PathStyle style)
{
    const std::size_t sep = LastNameSeparator(path, style);
    const std::string folderPart = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    const std::size_t dot = name.rfind('.');
    // Windows drops the final "." of a file name, so there "NEW." is the
    // file NEW; on a POSIX host it is another file, and a name without a
    // "." gets none.
    if (dot == std::string::npos && style == PathStyle::Posix)
        return folderPart + base;
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    return folderPart + base + "." + extension;
}

std::string ReplaceBaseName(const std::string& path, const std::string& base)
{
    return ReplaceBaseName(path, base, platform::HostPathStyle());
}

NameCheck CheckNameAgainstModel(const std::string& enteredName, const std::string& modelPath, NameKind kind,
                                PathStyle style)
{
    const std::string modelName = GetNamePart(modelPath, style);
    const std::string enteredBase = enteredName.substr(0, enteredName.rfind('.'));
    if (HoldsAny(enteredBase, kPartOffences))
        return NAME_ILLEGAL_CHAR;
    const std::string modelExtension = ExtensionAfterFirstDot(modelName);
    const std::string enteredExtension = ExtensionAfterFirstDot(enteredName);
    if (kind == NAME_KIND_PACKED_FILE)
        return EqualNoCase(enteredExtension, modelExtension, 2) ? NAME_MATCH : NAME_ERROR;
    // A data file: the extension typed must begin the model's extension.
    return EqualNoCase(enteredExtension, modelExtension, enteredExtension.size()) ? NAME_MATCH : NAME_ERROR;
}

NameCheck CheckNameAgainstModel(const std::string& enteredName, const std::string& modelPath, NameKind kind)
{
    return CheckNameAgainstModel(enteredName, modelPath, kind, platform::HostPathStyle());
}

bool NameFitsModel(const std::string& path, const std::string& modelPath, NameKind kind, int& message)
{
    message = MSG_FILE_NAME;
    if (!HasFolderSeparator(path))
        return false;
    switch (CheckNameAgainstModel(GetNamePart(path), modelPath, kind)) {
    case NAME_MATCH: return true;
    case NAME_ILLEGAL_CHAR: message = MSG_ILLEGAL_CHAR; return false;
    case NAME_ERROR: break;
    }
    return false;
}
