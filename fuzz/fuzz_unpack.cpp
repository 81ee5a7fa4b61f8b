// Any bytes as a packed file, unpacked with the device model of the golden
// test order (every section kind, framing lines, a file of several
// sections). The unpack ends in success with every output file written,
// or in one report with no temporary file left. A packed file that
// unpacks and whose files pack again must unpack to the same files.

#include "fuzz_run.h"
#include "model/device_description.h"
#include "pack/packer.h"
#include "pack/unpacker.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

const std::string kPacked = "/p/PACK.pa0";
const std::string kRepacked = "/r/PACK.pa0";

std::vector<std::string> g_inputNames;
std::vector<std::string> g_outputNames;

// g_deviceInfo becomes the golden model; its file names are kept apart.
void LoadModel()
{
    std::ifstream in(RAVELIST_GOLDEN_DESC, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CDescriptionError error;
    if (!ParseDeviceDescription(text, g_deviceInfo, g_deviceInfo.m_bNonSequentialData, error))
        __builtin_trap(); // the fixture itself is broken
    for (const auto& file : g_deviceInfo.m_aInputFiles)
        g_inputNames.push_back(file->m_strPath);
    for (const auto& file : g_deviceInfo.m_aOutputFiles)
        g_outputNames.push_back(file->m_strPath);
}

// The model's input files read from and its output files written to the
// given folders.
void UseFolders(const std::string& inputFolder, const std::string& outputFolder)
{
    for (std::size_t i = 0; i < g_inputNames.size(); ++i)
        g_deviceInfo.m_aInputFiles[i]->m_strPath = inputFolder + "/" + g_inputNames[i];
    for (std::size_t i = 0; i < g_outputNames.size(); ++i)
        g_deviceInfo.m_aOutputFiles[i]->m_strPath = outputFolder + "/" + g_outputNames[i];
}

bool HoldsTemporaryFile(const std::string& folder)
{
    for (const std::string& name : fuzz_support::Volume().List(folder))
        if (name.rfind("Pack.tmp", 0) == 0 || name.rfind("UnPack.tmp", 0) == 0)
            return true;
    return false;
}

// Unpacks `packed` into `folder` and checks the outcome rules. Returns the
// result.
int Unpack(const std::string& packed, const std::string& folder)
{
    fuzz_support::Run run(CheckDirection::Unpack);
    run.engine.m_szPackedPath = packed;
    CUnpacker unpacker(run.engine, g_deviceInfo, run.reporter);
    const int result = unpacker.UnpackDataFile();
    const bool bReported = !g_runOptions.m_strError.empty();
    if (result != 0 && bReported)
        __builtin_trap();
    if (result == 0 && !bReported)
        __builtin_trap();
    if (run.engine.m_fileSource.IsOpen() || run.engine.m_fileTarget.IsOpen() || HoldsTemporaryFile(folder))
        __builtin_trap();
    if (result != 0)
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            if (!fuzz_support::Volume().Exists(file->m_strPath))
                __builtin_trap();
    return result;
}

std::vector<std::string> Outputs()
{
    std::vector<std::string> contents;
    for (const auto& file : g_deviceInfo.m_aOutputFiles) {
        std::string bytes;
        fuzz_support::Volume().GetFile(file->m_strPath, bytes);
        contents.push_back(bytes);
    }
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LoadModel();
    for (const char* folder : {"/p", "/u", "/r", "/v"})
        fuzz_support::Volume().PutFolder(folder);
    return 0;
}

namespace {

// One input: the unpack and, when it succeeds, the pack and unpack again.
void RunOne(const std::uint8_t* data, std::size_t size)
{
    platform::MemoryVolume& volume = fuzz_support::Volume();
    volume.PutFile(kPacked, std::string(reinterpret_cast<const char*>(data), size));

    UseFolders("/in", "/u");
    if (!Unpack(kPacked, "/u"))
        return;
    const std::vector<std::string> first = Outputs();

    // Pack the unpacked files again. The pack may refuse what the unpack
    // let through (it checks a document's first line for the model name,
    // and looks for every option up to the end of the document file), but
    // what it packs must unpack to the same files.
    UseFolders("/u", "/v");
    fuzz_support::Run run(CheckDirection::Pack);
    run.engine.m_szOutputPath = kRepacked;
    Packer packer(run.engine, g_deviceInfo, run.reporter);
    if (!packer.CheckDocumentModels() || !packer.PackDataFiles()) {
        if (g_runOptions.m_strError.empty() || HoldsTemporaryFile("/r"))
            __builtin_trap();
        return;
    }
    if (!Unpack(kRepacked, "/v"))
        __builtin_trap();
    if (Outputs() != first)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunOne(data, size);
    fuzz_support::ReleaseRunState();
    return 0;
}
