#pragma once
// The core's side of the window tests, kept apart from the Windows headers
// (the device model has types of the same names): a fresh run state, the
// golden test order in a folder, the batch pack of that order.

#include <string>

namespace win32_test {

// The run state of a fresh GUI start (the core's ResetRunState): nothing
// loaded, no password, no mode, an empty model, no file open, no sink.
void ResetRunState();

// The golden order's data files copied into inFolder, and a device INI file
// at iniPath that names them there (with the packed file) and names its
// output files in outFolder. Folders end with a separator. Returns false
// when the description does not parse.
bool WriteGoldenOrder(const std::string& iniPath, const std::string& inFolder, const std::string& outFolder);

// The device INI file of a readable description (devini's form), naming
// its input files and packed file in inFolder and its output files in
// outFolder (empty folders: bare names, as a shipped INI file has them).
bool WriteOrderIni(const std::string& descriptionPath, const std::string& iniPath, const std::string& inFolder,
                   const std::string& outFolder);

// Loads the INI file as the Device INI selection does (loaded, its path
// remembered as given).
bool LoadOrder(const std::string& iniPath);

// Packs the loaded order as a batch run does; returns the pending error
// text ("" on success).
std::string BatchPack();

// What the model holds now.
std::string ModelName();
std::string ModelPackedFile();
int ModelOutputFiles();
// Removes the model's last output file, as if the list and the model no
// longer matched.
void DropLastOutputFile();
// The clean-up list is empty.

} // namespace win32_test
