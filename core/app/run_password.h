#pragma once
// The password of the run options (g_runOptions.m_strSecurityPassword), the
// one secret the program holds. Every way it comes in (-s2, the standard
// input, a password file, the Password dialog) stores it here, and the run
// overwrites it when it ends.

#include <string>

// Makes the process not dumpable (platform/secret_memory.h), then stores the
// password and sets m_bSecurityPassword. The text it replaces is
// overwritten, not just given back.
void StoreRunPassword(const std::string& password);

// Overwrites the stored password and clears m_bSecurityPassword: the end of
// every run, whatever its mode and outcome.
void WipeRunPassword();

// Wipes the password when the scope ends.
class CRunPasswordWiper {
public:
    CRunPasswordWiper() = default;
    ~CRunPasswordWiper() { WipeRunPassword(); }
    CRunPasswordWiper(const CRunPasswordWiper&) = delete;
    CRunPasswordWiper& operator=(const CRunPasswordWiper&) = delete;
};
