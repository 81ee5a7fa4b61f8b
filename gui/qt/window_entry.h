#pragma once
// The entry of GUI mode, for start-up: builds the application and its main
// window, loads the device INI file, runs until the window closes and
// returns the exit code. Without a display it prints one line on the
// standard error stream and returns 1, before the toolkit could abort.
// (This header is free of the toolkit, so that the program's main can
// include it.)

int RunWindow(int argc, const char* const* argv);
