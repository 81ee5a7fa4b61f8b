// srecconv.exe takes its arguments after wildcard expansion, as the shell
// gives them on POSIX hosts: Windows' command processor leaves "rom*.s" as
// it is, so the mingw-w64 C runtime's start-up code expands such arguments
// into the names that match (an argument that matches nothing stays as it
// is). The runtime reads this variable before main; -1 turns the expansion
// on. Linked into srecconv.exe only: ravelist.exe looks up a pattern itself
// and takes its first match.
extern "C" {
int _dowildcard = -1;
}
