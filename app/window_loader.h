#pragma once
// GUI mode of the full build: the window and the toolkit live in a module
// (ravelist-window.so) that is loaded only when the window opens, so that a
// batch run never pays for loading the toolkit's libraries.

// Loads the module and runs the window; returns its exit code. When the
// module or a library it needs cannot be loaded, prints one line on the
// standard error stream and returns 1.
int RunWindowModule(int argc, const char* const* argv);
