#pragma once
// The run state shared by start-up, the batch run, the dialogs, the reports
// and the pack operation. Every record lives for the whole process.

#include <string>

class CRunOptions {
public:
    virtual ~CRunOptions() = default;

    int m_bBatch = 0;            // -p or -u present: batch mode
    int m_bPack = 0;             // -p given
    int m_bUnpack = 0;           // -u given
    int m_bFolder = 0;           // -d given with a parameter
    std::string m_strFolder;     // parameter of -d
    int m_bBaseName = 0;         // -n given with a parameter
    std::string m_strBaseName;   // parameter of -n
    std::string m_strIniFile;    // last argument not beginning with "-"
    // A word that the ANSI code page of a Windows host cannot hold exactly
    // stands with a "?" for each such character and names no file: set for
    // the word in m_strFolder, m_strBaseName or m_strIniFile.
    int m_bFolderNotHeld = 0;
    int m_bBaseNameNotHeld = 0;
    int m_bIniFileNotHeld = 0;
    std::string m_strError;      // pending error text; each error replaces it
    int m_bSecurityVersion = 0;
    std::string m_strSecurityVersion;
    int m_bSecurityPassword = 0;
    std::string m_strSecurityPassword;
};

enum RunMode {
    RUN_MODE_PACK = 1,
    RUN_MODE_UNPACK = 2,
};

extern CRunOptions g_runOptions;
extern std::string g_strIniPath; // path of the current device INI file
extern int g_bIniLoaded;         // 1 once a device INI file has loaded
extern int g_nExitCode;          // batch run: 0 no error printed, 1 error printed
extern int g_nRunMode;           // 0, RUN_MODE_PACK or RUN_MODE_UNPACK

// Puts every record above back as a process starts with it. The programs
// never call it (one process runs one start-up); tests do, so that each
// starts where a fresh process would.
void ResetRunStateRecords();
