#include "app/window_loader.h"

#include "app/app_messages.h"
#include "platform/file_system.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kModuleName = "ravelist-window.so";
// The module's entry, exported by gui/qt/window_module.cpp.
constexpr const char* kEntryName = "RavelistRunWindow";
using WindowEntry = int (*)(int argc, const char* const* argv);

// The module's folder of an installation, below its prefix: the build gives
// the host's multiarch library folder, lib/x86_64-linux-gnu/ravelist
// (dist/CMakeLists.txt).
#ifndef RAVELIST_MODULE_FOLDER
#define RAVELIST_MODULE_FOLDER "lib/ravelist"
#endif

// Where the module may be: beside the program (a build folder), or in the
// program's library folder of an installation, reached from PREFIX/bin.
std::vector<std::string> ModuleCandidates()
{
    std::string folder = platform::ProgramPath();
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return {folder + "/" + kModuleName, folder + "/../" RAVELIST_MODULE_FOLDER "/" + kModuleName};
}

} // namespace

// A program that loads its window is a console program: its streams are
// the caller's already.
void PrepareStandardStreams() {}

int OpenWindow(int argc, const char* const* argv)
{
    std::string problem = AppMessageText(AppMessage::WindowModuleMissing);
    for (const std::string& path : ModuleCandidates()) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // Present but not loadable (a library it needs is missing):
            // that is the reason to show.
            if (platform::PathExists(path))
                problem = ::dlerror();
            continue;
        }
        auto entry = reinterpret_cast<WindowEntry>(::dlsym(module, kEntryName));
        if (!entry) {
            problem = FormatAppMessage(AppMessageWithText::ModuleHoldsNoWindow, path);
            continue;
        }
        // The module stays loaded until the process ends: the toolkit's
        // clean-up at exit runs code from it.
        return entry(argc, argv);
    }
    std::fprintf(stderr, "%s\n", FormatAppMessage(AppMessageWithText::WindowCannotOpen, problem).c_str());
    return 1;
}
