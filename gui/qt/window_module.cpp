// The entry of the window module (ravelist-window.so), which the program
// loads for GUI mode only. The module holds the window and the toolkit; the
// core it works on is the program's own, which exports it.

#include "gui/qt/window_entry.h"

extern "C" __attribute__((visibility("default"))) int RavelistRunWindow(int argc, const char* const* argv)
{
    return RunWindow(argc, argv);
}
