// ravelist: packs and unpacks the data files of a mask-ROM order.

#include "app/startup.h"

int main(int argc, char** argv)
{
    return RunStartup(argc, argv);
}
