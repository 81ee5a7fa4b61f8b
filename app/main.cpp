// ravelist: packs and unpacks the data files of a mask-ROM order.

#include "app/startup.h"
#ifdef RAVELIST_WITH_GUI
#include "app/window_loader.h"
#endif

int main(int argc, char** argv)
{
#ifdef RAVELIST_WITH_GUI
    return RunStartup(argc, argv, RunWindowModule);
#else
    return RunStartup(argc, argv);
#endif
}
