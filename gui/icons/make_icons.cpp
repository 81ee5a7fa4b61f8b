// make_icons OUTPUT_FOLDER: writes NAME.ico for every icon drawing, with
// the sizes a toolbar and a window ask for. Run when the Windows build is
// built, on the build machine.

#include "icon_drawings.h"
#include "icon_raster.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    for (const IconDrawing& drawing : IconDrawings()) {
        std::vector<IconImage> images;
        for (int size : {16, 24, 32, 48})
            images.push_back(RasterizeIcon(drawing, size));
        const std::string path = std::string(argv[1]) + "/" + drawing.name + ".ico";
        const std::string bytes = IcoFileBytes(images);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
