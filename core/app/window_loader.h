#pragma once
// GUI mode of a build with a window. Where the window lives is the
// window's affair (gui/CMakeLists.txt): on a host where it is a module
// (ravelist-window.so) the module is loaded only when the window opens, so
// that a batch run never pays for loading the toolkit's libraries
// (window_loader.cpp); where it is linked into the program, the window
// defines these two itself.

// Runs the window; returns its exit code. When the window cannot be
// opened (its module or a library it needs is missing), prints one line
// on the standard error stream and returns 1.
int OpenWindow(int argc, const char* const* argv);

// Called first of all, before anything is printed: makes the standard
// streams reach the caller as the program's kind needs it (a windowed
// program started from a console prints there).
void PrepareStandardStreams();
