#pragma once
// What the Pack and Unpack dialogs show of the device model: the paths of
// its input or output files and its packed file. (The model's own types
// cannot meet the Windows headers in one file, so this file stands
// between them.)

#include <string>
#include <vector>

// The input files' paths (bPack) or the output files' paths, in order.
std::vector<std::string> ModelFilePaths(bool bPack);
// The packed file to write (bPack) or to read.
std::string ModelPackedFile(bool bPack);
