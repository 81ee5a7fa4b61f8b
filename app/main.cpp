// ravelist: packs and unpacks the data files of a mask-ROM order.

#include "app/startup.h"
#ifdef RAVELIST_WITH_GUI
#include "app/window_loader.h"
#endif

int main(int argc, char** argv)
{
#ifdef RAVELIST_WITH_GUI
    PrepareStandardStreams();
    return RunStartup(argc, argv, OpenWindow);
#else
    return RunStartup(argc, argv);
#endif
}
