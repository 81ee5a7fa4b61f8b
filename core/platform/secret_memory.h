#pragma once
// Memory that holds a password. Every copy the program makes of one is
// overwritten once it is no longer needed, in a way the compiler may not
// leave out as a store to memory that is never read again; and a process
// that holds a password leaves no core dump behind.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Overwrites `size` bytes at `data` with zeros.
void WipeMemory(void* data, std::size_t size);

// Overwrites every byte the string's storage holds (its whole capacity, not
// only its current length), then empties it. The storage stays allocated.
void WipeString(std::string& text);
// Each string of the list, which keeps its (empty) strings.
void WipeStrings(std::vector<std::string>& texts);

// target = source, without leaving the text target held before in memory
// given back: target is wiped first, so that growing it frees no copy.
void AssignSecret(std::string& target, const std::string& source);

// Wipes the string when the scope ends, however it ends.
class CWipeOnExit {
public:
    explicit CWipeOnExit(std::string& text) : m_text(text) {}
    ~CWipeOnExit() { WipeString(m_text); }
    CWipeOnExit(const CWipeOnExit&) = delete;
    CWipeOnExit& operator=(const CWipeOnExit&) = delete;

private:
    std::string& m_text;
};

// Called as soon as a password is taken: from then on the process writes no
// core dump and cannot be attached to by another process of the same user
// (Linux: not dumpable, and a core size limit of 0). It stays so for the
// rest of the process. Where the host has no such switch it does nothing.
void MakeProcessNotDumpable();

} // namespace platform
