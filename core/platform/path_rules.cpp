// The path rules that are pure text: separators, splitting, full paths,
// wildcard matching, the letter-case fallback and the host form of a path.

#include "platform/file_system.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

PathStyle HostPathStyle()
{
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

bool IsSeparator(char c, PathStyle)
{
    // Both styles split at both separators: a Windows path taken from a
    // device INI file still splits into folder and name on a POSIX host.
    return c == '\\' || c == '/';
}

char PreferredSeparator(PathStyle style)
{
    return style == PathStyle::Windows ? '\\' : '/';
}

PathParts SplitPath(const std::string& path, PathStyle style)
{
    PathParts parts;
    std::string rest = path;
    if (style == PathStyle::Windows && rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::size_t lastSep = std::string::npos;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (IsSeparator(rest[i], style))
            lastSep = i;
    std::string name = rest;
    if (lastSep != std::string::npos) {
        parts.dir = rest.substr(0, lastSep + 1);
        name = rest.substr(lastSep + 1);
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        parts.fname = name.substr(0, dot);
        parts.ext = name.substr(dot);
    } else {
        parts.fname = name;
    }
    return parts;
}

namespace {

enum class RootKind {
    Absolute,      // the root is known from the path itself
    Relative,      // relative to the current folder
    DriveRelative, // "C:a": relative to the current folder of that drive
    CurrentRoot,   // "\a": relative to the root of the current drive
};

struct RootSplit {
    RootKind kind = RootKind::Relative;
    std::string root; // ends with the separator; the drive for DriveRelative
    std::string rest; // the text after the root
};

RootSplit SplitRoot(const std::string& path, PathStyle style)
{
    const char sep = PreferredSeparator(style);
    RootSplit split;
    split.rest = path;
    if (style == PathStyle::Posix) {
        if (!path.empty() && IsSeparator(path[0], style)) {
            split.kind = RootKind::Absolute;
            split.root = std::string(1, sep);
            split.rest = path.substr(1);
        }
        return split;
    }
    if (path.size() >= 2 && path[1] == ':') {
        const bool rooted = path.size() >= 3 && IsSeparator(path[2], style);
        split.kind = rooted ? RootKind::Absolute : RootKind::DriveRelative;
        split.root = path.substr(0, 2) + sep;
        split.rest = path.substr(rooted ? 3 : 2);
        return split;
    }
    if (path.size() >= 2 && IsSeparator(path[0], style) && IsSeparator(path[1], style)) {
        // A network root: the server and the share name belong to it.
        auto nameEnd = [&](std::size_t from) {
            while (from < path.size() && !IsSeparator(path[from], style))
                ++from;
            return from;
        };
        const std::size_t serverEnd = nameEnd(2);
        const std::size_t shareEnd = serverEnd < path.size() ? nameEnd(serverEnd + 1) : serverEnd;
        split.kind = RootKind::Absolute;
        split.root = std::string(2, sep) + path.substr(2, serverEnd - 2) + sep;
        if (shareEnd > serverEnd + 1)
            split.root += path.substr(serverEnd + 1, shareEnd - serverEnd - 1) + sep;
        split.rest = shareEnd < path.size() ? path.substr(shareEnd + 1) : std::string();
        return split;
    }
    if (!path.empty() && IsSeparator(path[0], style)) {
        split.kind = RootKind::CurrentRoot;
        split.rest = path.substr(1);
    }
    return split;
}

// Adds the components of `text` to `parts`, dropping "." and empty
// components and letting ".." take back the component before it.
void AppendComponents(std::vector<std::string>& parts, const std::string& text, PathStyle style)
{
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !IsSeparator(text[end], style))
            ++end;
        const std::string part = text.substr(begin, end - begin);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        begin = end + 1;
    }
}

bool SameDrive(const std::string& a, const std::string& b)
{
    return a.size() >= 2 && b.size() >= 2 && a[1] == ':' && b[1] == ':' && text::SameIgnoringAsciiCase(a[0], b[0]);
}

} // namespace

std::string FullPath(const std::string& path, const std::string& currentFolder, PathStyle style)
{
    const RootSplit target = SplitRoot(path, style);
    std::vector<std::string> parts;
    std::string root = target.root;
    if (target.kind != RootKind::Absolute) {
        const RootSplit current = SplitRoot(currentFolder, style);
        const bool currentKnown = current.kind == RootKind::Absolute;
        const bool otherDrive = target.kind == RootKind::DriveRelative
            && !(currentKnown && SameDrive(current.root, target.root));
        if (!otherDrive) {
            root = currentKnown ? current.root : std::string(style == PathStyle::Posix ? "/" : "");
            if (target.kind != RootKind::CurrentRoot)
                AppendComponents(parts, current.rest, style);
        }
    }
    AppendComponents(parts, target.rest, style);
    std::string full = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            full += PreferredSeparator(style);
        full += parts[i];
    }
    return full;
}

namespace {

// "*" and "?" alone, letters in either case.
bool MatchesStarsAndMarks(const std::string& pattern, const std::string& name)
{
    // Greedy match with one step of backtracking to the last "*".
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || text::SameIgnoringAsciiCase(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    if (MatchesStarsAndMarks(pattern, name))
        return true;
    // A final ".*" stands for "any extension, or none": "*.*" takes every
    // name and "rom.*" takes "rom" too.
    const std::size_t size = pattern.size();
    return size >= 2 && pattern.compare(size - 2, 2, ".*") == 0 && name.find('.') == std::string::npos
        && MatchesStarsAndMarks(pattern.substr(0, size - 2), name);
}

std::string EntryForName(const std::string& name, const std::vector<std::string>& entries, PathStyle style)
{
    if (style == PathStyle::Windows)
        return name;
    if (std::find(entries.begin(), entries.end(), name) != entries.end())
        return name;
    const std::string* only = nullptr;
    for (const std::string& entry : entries) {
        if (!text::EqualIgnoringAsciiCase(entry, name))
            continue;
        if (only)
            return name; // two namesakes: neither is meant
        only = &entry;
    }
    return only ? *only : name;
}

std::string ToHostPath(const std::string& path)
{
    if (HostPathStyle() == PathStyle::Windows)
        return path;
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace platform
