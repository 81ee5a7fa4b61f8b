#pragma once
// The command line of ravelist:
//   ravelist [-p | -u] [-d FOLDER] [-n NAME] [-s1 VERSION [-s2 PASSWORD]] INIFILE
// ParseCommandLine fills g_runOptions; errors are left in m_strError (the
// last one stored stands).

void ParseCommandLine(int argc, const char* const* argv);
