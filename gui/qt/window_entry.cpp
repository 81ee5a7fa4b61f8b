#include "gui/qt/window_entry.h"

#include "app/startup.h"
#include "gui/qt/display_check.h"
#include "gui/qt/main_frame.h"
#include "gui/qt/qt_prompts.h"
#include "gui/qt/toolbar_icons.h"

#include <QApplication>

#include <cstdio>
#include <string>

int RunWindow(int, const char* const* argv)
{
    const std::string problem = DisplayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "ravelist: cannot open the window: %s; use -p or -u for a batch run\n", problem.c_str());
        return 1;
    }
    // The toolkit sees the program name only: the options are ours, and
    // the command line has been read already.
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>(argv[0]), nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setWindowIcon(ApplicationIcon());

    CQtPrompts prompts;
    CMainFrame frame(prompts);
    frame.ShowCentered();
    LoadStartupIni(&frame);
    frame.RefreshCommands();
    return QApplication::exec();
}
