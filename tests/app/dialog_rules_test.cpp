// The rules behind the window's dialogs, without widgets: a fake dialog
// and scripted prompts stand for the user, the dialog's message list
// recorded, the prompts the window's message box. The order is the golden test order, in a temporary folder.

#include "app/dialog_rules.h"
#include "app/run_state_reset.h"
#include "app/security_properties.h"
#include "check/check_engine.h"
#include "check/reporter.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/golden_order.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using test_support::ReadFileBytes;
using test_support::ScriptedPrompts;
using test_support::TempFolder;
using test_support::WriteFileBytes;

using test_support::kGolden;
// The dialog entries are built in the order of this list, and the tests count on it when they use
// an index: entry 1 is rom.hex.
const std::vector<std::string>& kInputs = test_support::kGoldenInputs;

// The texts the dialogs show, written out as the user reads them.
constexpr const char* kPleaseInputFileName = "Please input file name";
constexpr const char* kNoPropertiesFile = "Properties file is not found in the same folder as the INI file.";
constexpr const char* kNoSecurityVersion = "Flash security version is not found in the properties file.";
constexpr const char* kNoPasswordLength = "Password length is not found in the properties file.";
constexpr const char* kPropertiesTooLarge = "Properties file is too large.";
constexpr const char* kFileCountMismatch = "File count does not correct! Please reload INI file!";
constexpr const char* kPleaseInputPassword = "Please input a password.";

// The message list of the dialogs.
struct MessageLists {
    std::vector<std::string> list;
};

class FakeDialog : public IFileListDialog {
public:
    explicit FakeDialog(MessageLists& lists) : m_lists(&lists) {}
    void ClearMessages() override { m_lists->list.clear(); }
    void AppendMessage(const std::string& text) override { m_lists->list.push_back(text); }
    void SetHorizontalExtent(const std::string&) override {}
    int EntryCount() const override { return static_cast<int>(entries.size()); }
    std::string Entry(int i) const override { return entries[static_cast<std::size_t>(i)]; }
    void SetEntry(int i, const std::string& path) override { entries[static_cast<std::size_t>(i)] = path; }
    int SelectedEntry() const override { return selected; }
    std::string EditText() const override { return edit; }
    void SetEditText(const std::string& text) override { edit = text; }
    void FocusEntry(int i) override { focus = "entry " + std::to_string(i); }
    void FocusEdit() override { focus = "edit"; }

    std::vector<std::string> entries;
    std::string edit;
    int selected = -1;
    std::string focus;

private:
    MessageLists* m_lists;
};

class DialogRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A GUI run: m_bBatch is 0.
        for (const std::string& name : kInputs)
            WriteFileBytes(Path(name), ReadFileBytes(kGolden + name));
        int bNonSequential = 0;
        CDescriptionError error;
        ASSERT_EQ(ParseDeviceDescription(ReadFileBytes(kGolden + "device.desc"), g_deviceInfo, bNonSequential, error), 1);
        g_deviceInfo.m_bNonSequentialData = bNonSequential;
        g_strIniPath = Path("device.ini");
        g_bIniLoaded = 1;
    }

    std::string Path(const std::string& name) const { return folder.File(name); }

    // The Pack dialog as it opens: the model's input files, the packed
    // file in the order's folder.
    FakeDialog PackDialog()
    {
        FakeDialog d(sink);
        for (const std::string& name : kInputs)
            d.entries.push_back(Path(name));
        d.edit = Path("ORD7X1.pa0");
        return d;
    }

    TempFolder folder;
    MessageLists sink;
    ScriptedPrompts prompts;
    PasswordLengths lengths; // what the Password command gives its dialog
};

TEST_F(DialogRulesTest, PackLeavesOnlyTheCompletionAndProposesTheNameAgain)
{
    FakeDialog d = PackDialog();
    // Differs from the proposed name, so the checks below show that the dialog's text is used for
    // the file and taken over into the model.
    d.edit = Path("NEW.pa0");
    EXPECT_EQ(PressPack(d, prompts), 1);
    EXPECT_EQ(sink.list, std::vector<std::string>{"Pack completed!"});
    EXPECT_EQ(prompts.messages, std::vector<std::string>{});
    // The busy state is switched on once and off once, in that order; a missing second entry would
    // mean that it was left on.
    EXPECT_EQ(prompts.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(g_deviceInfo.m_strPackedFile, Path("NEW.pa0"));
    EXPECT_EQ(g_deviceInfo.m_aInputFiles[0]->m_strPath, Path("rom.s"));
    const std::string packed = ReadFileBytes(Path("NEW.pa0"));
    // The packed file starts with a line holding only "*", and its lines end in CR LF on every
    // host, so the bytes are compared and not a text read.
    EXPECT_EQ(packed.substr(0, 3), "*\r\n");
    EXPECT_EQ(packed.find("*\\PASSWORD"), std::string::npos); // no password set
}

TEST_F(DialogRulesTest, PackStopsAtTheFirstFaultyName)
{
    struct Case {
        const char* name;
        int entry;          // the entry changed, or -1 for the edit
        std::string text;   // its new text
        std::vector<std::string> messages; // message boxes of the prompts
        std::vector<std::string> list;     // the Pack message list
        std::string focus;
    };
    const std::vector<Case> cases{
        {"EmptyOutput", -1, "", {kPleaseInputFileName}, {}, "edit"},
        {"IllegalOutput", -1, Path("O|RD.pa0"), {}, {"Illegal character : " + Path("O|RD.pa0")}, "edit"},
        {"EmptyEntry", 2, "", {kPleaseInputFileName}, {}, "entry 2"},
        {"IllegalEntry", 1, Path("r<m.hex"), {}, {"Illegal character : " + Path("r<m.hex")}, "entry 1"},
        {"OutputWithoutFolder", -1, "ORD7X1.pa0", {}, {"File name error : ORD7X1.pa0"}, "edit"},
        {"OutputOfAnotherExtension", -1, Path("ORD7X1.px0"), {}, {"File name error : " + Path("ORD7X1.px0")}, "edit"},
    };
    for (const Case& c : cases) {
        ResetRunState(); // each case starts as a test of its own
        SetUp();
        FakeDialog d = PackDialog();
        (c.entry < 0 ? d.edit : d.entries[static_cast<std::size_t>(c.entry)]) = c.text;
        EXPECT_EQ(PressPack(d, prompts), 0) << c.name;
        // A general message the run reports shows its box too, the window's
        // one message box.
        std::vector<std::string> boxes = c.messages;
        boxes.insert(boxes.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(prompts.messages, boxes) << c.name;
        EXPECT_EQ(sink.list, c.list) << c.name;
        EXPECT_EQ(d.focus, c.focus) << c.name;
        EXPECT_EQ(test_support::FolderEntries(folder.Path()).size(), kInputs.size()) << c.name;
        prompts = ScriptedPrompts();
        sink = MessageLists();
    }
}

TEST_F(DialogRulesTest, PackErrorsReachTheListAsTheReportsGiveThem)
{
    // A data error: the message and its line, no message box.
    std::string rom = ReadFileBytes(Path("rom.s"));
    rom.replace(rom.find("2A2B2C"), 6, "2a2B2C");
    WriteFileBytes(Path("rom.s"), rom);
    FakeDialog d = PackDialog();
    EXPECT_EQ(PressPack(d, prompts), 0);
    ASSERT_EQ(sink.list.size(), 2u);
    EXPECT_EQ(sink.list[0], "Hex data error : Illegal data");
    EXPECT_EQ(sink.list[1].substr(0, 10), "S224001020");
    EXPECT_EQ(prompts.messages, std::vector<std::string>{});

    // An input file that cannot be opened: its box, and that one text.
    WriteFileBytes(Path("rom.s"), ReadFileBytes(kGolden + "rom.s"));
    ::unlink(Path("rom.hex").c_str());
    sink = MessageLists();
    EXPECT_EQ(PressPack(d, prompts), 0);
    EXPECT_EQ(sink.list, std::vector<std::string>{"Can't open file : " + Path("rom.hex")});
    EXPECT_EQ(prompts.messages, sink.list);
}

// The window's runs hold their outputs against the files they read as the
// batch runs do: a packed file chosen in the dialog that is an input file
// under another name is refused with its message, and nothing is written.
TEST_F(DialogRulesTest, APackedFileThatIsAnInputStopsTheRun)
{
    ASSERT_EQ(::link(Path("rom.s").c_str(), Path("LINK.pa0").c_str()), 0);
    const auto before = test_support::FolderEntries(folder.Path());
    FakeDialog d = PackDialog();
    d.edit = Path("LINK.pa0");
    EXPECT_EQ(PressPack(d, prompts), 0);
    const std::vector<std::string> expected{"Packed file is an input file : " + Path("LINK.pa0")};
    EXPECT_EQ(sink.list, expected);
    EXPECT_EQ(prompts.messages, expected);
    EXPECT_EQ(ReadFileBytes(Path("rom.s")), ReadFileBytes(kGolden + "rom.s"));
    EXPECT_EQ(test_support::FolderEntries(folder.Path()), before);
}

TEST_F(DialogRulesTest, PasswordDecidesTheSecurityBlockByThePropertiesFile)
{
    // Sets a password without a version, so that the outcome rests on the properties file.
    g_runOptions.m_strSecurityPassword = "abc123";
    g_runOptions.m_bSecurityPassword = 1;
    FakeDialog d = PackDialog();
    EXPECT_EQ(PressPack(d, prompts), 0);
    // The refusal comes as a prompt, and the sink's list stays empty: the pack ended before any
    // report was made.
    EXPECT_EQ(prompts.messages, std::vector<std::string>{kNoPropertiesFile});
    EXPECT_EQ(sink.list, std::vector<std::string>{});

    WriteFileBytes(Path("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                              "usersecurity.length_max=8\n");
    // With the properties file in place and the same version set, the pack goes through and writes
    // the block.
    g_runOptions.m_strSecurityVersion = "M03";
    EXPECT_EQ(PressPack(d, prompts), 1);
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 1);
    // The whole block is compared as one text, which also fixes the order of its lines: the
    // version, then the value, between the start and end marks.
    EXPECT_NE(ReadFileBytes(Path("ORD7X1.pa0")).find("*\\PASSWORD\r\n*VERSION M03\r\n*VALUE abc123\r\n*\\END\r\n"),
              std::string::npos);

    // Without the version line the pack goes on, silently without a block.
    WriteFileBytes(Path("device.properties"), "usersecurity.length_min=4\nusersecurity.length_max=8\n");
    EXPECT_EQ(PressPack(d, prompts), 1);
    // The password is still set at this point, but the version flag has been taken back from 1 to
    // 0 and the packed file, written anew under the same name, has no block.
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 0);
    EXPECT_EQ(ReadFileBytes(Path("ORD7X1.pa0")).find("*\\PASSWORD"), std::string::npos);
}

TEST_F(DialogRulesTest, UnpackReproducesTheFilesAndEmptiesTheCleanUpList)
{
    FakeDialog pack = PackDialog();
    ASSERT_EQ(PressPack(pack, prompts), 1);
    TempFolder back;
    FakeDialog d(sink);
    for (const auto& file : g_deviceInfo.m_aOutputFiles)
        d.entries.push_back(back.File(file->m_strPath));
    d.edit = Path("ORD7X1.pa0");
    sink = MessageLists();
    EXPECT_EQ(PressUnpack(d, prompts), 1);
    EXPECT_EQ(sink.list, std::vector<std::string>{"Unpack completed!"});
    EXPECT_EQ(g_deviceInfo.m_strUnpackSource, Path("ORD7X1.pa0"));
    EXPECT_EQ(ReadFileBytes(back.File("rom.s")), ReadFileBytes(kGolden + "unpacked/rom.s"));
    EXPECT_EQ(ReadFileBytes(back.File("segment.sdc")), ReadFileBytes(kGolden + "unpacked/segment.sdc"));

    // The files of that unpack are the user's now: a later unpack that
    // cannot open its packed file, which gives up the outputs of its own
    // run, deletes none of them.
    d.edit = Path("MISSING.pa0");
    EXPECT_EQ(PressUnpack(d, prompts), 0);
    EXPECT_EQ(sink.list, std::vector<std::string>{"Can't open file : " + Path("MISSING.pa0")});
    EXPECT_EQ(ReadFileBytes(back.File("rom.s")), ReadFileBytes(kGolden + "unpacked/rom.s"));

    // A failed unpack reports in the list.
    WriteFileBytes(Path("bad.pa0"), "*\r\n* KORVEL 42A\r\n*\r\n*\\OTHER\r\n");
    d.edit = Path("bad.pa0");
    EXPECT_EQ(PressUnpack(d, prompts), 0);
    EXPECT_EQ(sink.list[0], "Hex data error : Illegal start mark");
}

TEST_F(DialogRulesTest, UnpackListThatNoLongerMatchesTheModelClearsTheLoad)
{
    // One entry more than the model has output files (the list is built
    // from the model, so only a model changed under the dialog does this).
    FakeDialog d(sink);
    for (const auto& file : g_deviceInfo.m_aOutputFiles)
        d.entries.push_back(Path(file->m_strPath));
    d.entries.push_back(Path("extra.bin"));
    d.edit = Path("ORD7X1.pa0");
    EXPECT_EQ(PressUnpack(d, prompts), 0);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{kFileCountMismatch});
    EXPECT_EQ(g_bIniLoaded, 0);
}

TEST_F(DialogRulesTest, RefKeepsTheExtensionOfTheEntry)
{
    FakeDialog d = PackDialog();
    d.selected = 1; // rom.hex
    // The first answer has the extension ".S", which does not fit the entry rom.hex, so it is
    // refused with a message and the dialog opens again. The second one, ".HEX", is accepted.
    prompts.answers = {"/in/ROM.S", "/in/ROM.HEX"};
    ReplaceEntryByChoice(d, prompts, "Pack Input Files", true);
    EXPECT_EQ(d.entries[1], "/in/ROM.HEX"); // the extension agrees, letter case aside
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"File name error : /in/ROM.S"});
    ASSERT_EQ(prompts.requests.size(), 2u); // the dialog opened again
    EXPECT_EQ(prompts.requests[0].title, "Pack Input Files");
    // The filter is made from the extension of the selected entry, so the user is offered matching
    // files only.
    EXPECT_EQ(prompts.requests[0].filter, "*.hex|*.hex||");
    EXPECT_TRUE(prompts.requests[0].bMustExist);

    // A prompt without answers acts like a cancelled dialog. The request is still recorded, this
    // time without the demand that the file exists, as the last argument is false.
    prompts = ScriptedPrompts(); // cancelled: the entry stays
    ReplaceEntryByChoice(d, prompts, "UnPack Output Files", false);
    EXPECT_EQ(d.entries[1], "/in/ROM.HEX");
    EXPECT_FALSE(prompts.requests.at(0).bMustExist);

    // Without a selection there is no entry to take an extension from, so the function must return
    // before it asks for a file.
    d.selected = -1; // nothing selected: no dialog at all
    prompts = ScriptedPrompts();
    ReplaceEntryByChoice(d, prompts, "Pack Input Files", true);
    EXPECT_TRUE(prompts.requests.empty());

    // The packed file is chosen with a wildcard in the extension, so "x.pa1" is accepted although
    // the edit held a ".pa0" name.
    prompts.answers = {"/out/x.pa1"};
    ChoosePackedFile(d, prompts, "Pack Output file", false);
    EXPECT_EQ(d.edit, "/out/x.pa1");
    EXPECT_EQ(prompts.requests.at(0).filter, "*.pa*|*.pa*||");
}

TEST_F(DialogRulesTest, IniSelectionMessagesKeepTheEarlierModel)
{
    // This file exists but lacks the information that is looked for, which separates the last row
    // from the rows where no file is found.
    WriteFileBytes(Path("plain.ini"), "[VERSION]\n");
    ::mkdir(Path("sub.ini").c_str(), 0755);
    // The rows follow the steps of the check. "d;ev.ini" was never created, yet its message is
    // about the character, so the name is tested before the disk is looked at. "sub.ini" is a
    // folder and counts as not found.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", kPleaseInputFileName},
        {Path("d;ev.ini"), "Illegal character"},
        {Path("none.ini"), "INI file is not found"},
        {Path("sub.ini"), "INI file is not found"},
        {Path("plain.ini"), "INI file does not include ZKV information"},
    };
    for (const auto& c : cases) {
        prompts = ScriptedPrompts();
        EXPECT_EQ(AcceptIniSelection(c.text, prompts), 0) << c.text;
        EXPECT_EQ(prompts.messages, std::vector<std::string>{c.message}) << c.text;
        // Checked after every row: a refused selection must leave the model, the path and the
        // loaded flag as they were, so that the user can go on with the earlier device.
        EXPECT_EQ(g_deviceInfo.m_strModelName, "KORVEL 42A") << "the earlier model stays";
        EXPECT_EQ(g_strIniPath, Path("device.ini"));
        EXPECT_EQ(g_bIniLoaded, 1);
    }
    prompts.answers = {Path("plain.ini")};
    // Choosing only returns the path: the same file that was refused just above comes back without
    // a complaint.
    EXPECT_EQ(ChooseIniFile(prompts), Path("plain.ini"));
    EXPECT_EQ(prompts.requests.back().title, "INI file open");
    EXPECT_EQ(prompts.requests.back().defaultExtension, "ini");
}

TEST(DialogTitles, AfterTheSelectionTheNameAsGivenCutAtItsLastDot)
{
    g_bIniLoaded = 1;
    // The path style is passed in, so a Windows path can be tested on any host. The folder is cut
    // off and the letters keep their case: "Dev1.ini" gives "Dev1".
    g_strIniPath = "c:\\work\\Dev1.ini";
    EXPECT_EQ(TitleAfterIniSelection(platform::PathStyle::Windows), "ZKV(VELMORA) - Dev1");
    // Only the part from the last dot is removed, so "a.b.ini" gives "a.b"; "dev1" below has no
    // dot and is used whole.
    g_strIniPath = "/work/a.b.ini";
    EXPECT_EQ(TitleAfterIniSelection(platform::PathStyle::Posix), "ZKV(VELMORA) - a.b");
    g_strIniPath = "dev1";
    EXPECT_EQ(TitleAfterIniSelection(platform::PathStyle::Posix), "ZKV(VELMORA) - dev1");
    // With no INI file loaded, the path still set must not appear in the title.
    g_bIniLoaded = 0;
    EXPECT_EQ(TitleAfterIniSelection(platform::PathStyle::Posix), "ZKV(VELMORA)");
}

TEST(DialogTitles, OnlyASelectionThatLoadedChangesTheTitle)
{
    g_bIniLoaded = 1;
    g_strIniPath = "/work/dev1.ini";
    // The title start-up gave the same file: its name upper-cased.
    const std::string shown = "ZKV(VELMORA) - DEV1";
    // A selection that did not load returns the shown title unchanged, even though a file is
    // loaded and a title could be made from it. Only the call with true builds it anew, which
    // turns "DEV1" into "dev1".
    EXPECT_EQ(TitleAfterIniSelection(false, shown), shown) << "cancelled, or the file did not load";
    EXPECT_EQ(TitleAfterIniSelection(true, shown), "ZKV(VELMORA) - dev1");
    g_bIniLoaded = 0;
    EXPECT_EQ(TitleAfterIniSelection(false, "ZKV(VELMORA)"), "ZKV(VELMORA)");
}

TEST_F(DialogRulesTest, PasswordCommandNeedsTheWholePropertiesFile)
{
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 0);
    WriteFileBytes(Path("device.properties"), "usersecurity.version=M03 \n");
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 0);
    WriteFileBytes(Path("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=8\n"
                                              "usersecurity.length_max=4\n");
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 0);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{kNoPropertiesFile, kNoSecurityVersion, kNoPasswordLength}));
    WriteFileBytes(Path("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                              "usersecurity.length_max=8\n");
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 1);
    EXPECT_EQ(lengths.nMin, 4);
    EXPECT_EQ(lengths.nMax, 8);
}

// A properties file whose content is unknown (too large, or a read that
// failed part-way) neither opens the Password dialog nor lets a pack decide
// that no security block goes with the password.
TEST_F(DialogRulesTest, APropertiesFileThatCannotBeReadWholeStopsPasswordAndPack)
{
    const std::string whole = "usersecurity.version=M03\nusersecurity.length_min=4\nusersecurity.length_max=8\n";
    g_runOptions.m_strSecurityPassword = "abc123";
    g_runOptions.m_bSecurityPassword = 1;
    g_runOptions.m_strSecurityVersion = "M03";
    FakeDialog d = PackDialog();

    WriteFileBytes(Path("device.properties"), whole + std::string(PROPERTIES_FILE_MAX, '#'));
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 0);
    EXPECT_EQ(PressPack(d, prompts), 0);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{kPropertiesTooLarge, kPropertiesTooLarge}));
    EXPECT_EQ(ReadFileBytes(Path("ORD7X1.pa0")), "");

    // The same order on a disk whose reads of the properties file fail.
    platform::MemoryVolume volume;
    platform::ScopedFileSystem selected(volume);
    g_strIniPath = "/order/device.ini";
    volume.PutFile("/order/device.properties", whole);
    volume.SetReadFault("/order/device.properties", whole.size() - 1);
    prompts = ScriptedPrompts();
    EXPECT_EQ(PreparePasswordDialog(prompts, lengths), 0);
    EXPECT_EQ(PressPack(d, prompts), 0);
    const std::string cantRead = "Can't read file : /order/device.properties";
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{cantRead, cantRead}));
    EXPECT_EQ(volume.List("/order"), std::vector<std::string>{"device.properties"});
    EXPECT_EQ(sink.list, std::vector<std::string>{});
}

// The Device INI selection names a file past the loader's bounds, or one
// whose reading fails, as such.
TEST_F(DialogRulesTest, IniSelectionOfAFileTooLargeOrUnreadable)
{
    WriteFileBytes(Path("large.ini"), "[VERSION]\n" + std::string(INI_FILE_MAX, '\n'));
    EXPECT_EQ(AcceptIniSelection(Path("large.ini"), prompts), 0);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"INI file is too large"});

    const unsigned char mask = static_cast<unsigned char>(RAVELIST_INI_MASK);
    std::string ini = "[VERSION]\n[ZKV PASSWORD]\na=\nb=\nModel=OTHER\n";
    for (char& c : ini)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
    platform::MemoryVolume volume;
    platform::ScopedFileSystem selected(volume);
    volume.PutFile("/order/other.ini", ini);
    volume.SetReadFault("/order/other.ini", ini.size() - 1);
    prompts = ScriptedPrompts();
    EXPECT_EQ(AcceptIniSelection("/order/other.ini", prompts), 0);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Can't read file : /order/other.ini"});
    EXPECT_EQ(g_deviceInfo.m_strModelName, "KORVEL 42A") << "the earlier model stays";
    EXPECT_EQ(g_strIniPath, Path("device.ini"));
    EXPECT_EQ(g_bIniLoaded, 1);
}

TEST(PasswordFilter, KeepsDigitsAndLettersOnly)
{
    const struct {
        const char* name;
        std::string lastValid, current;
        bool refused;
        std::string text, lastValidAfter;
        // For a refused text the caret goes to where the first bad character stood: 3 for "abc_",
        // 1 for "a_bc", 4 for "abcd ef". In the last of these, the letters behind the blank are
        // dropped as well.
        std::size_t caret;
    } cases[] = {
        {"Typed", "abc", "abcd", false, "abcd", "abcd", 0},
        {"UnderscoreTypedAtTheEnd", "abc", "abc_", true, "abc", "abc", 3},
        {"UnderscoreTypedInside", "abc", "a_bc", true, "abc", "abc", 1},
        {"PastedWithABlank", "ab", "abcd ef", true, "abcd", "abcd", 4},
        {"AllReplacedByOneBadCharacter", "abc", "%", true, "", "", 0},
    };
    for (const auto& c : cases) {
        // A copy, because FilterPassword changes this argument: it goes in as the last valid text
        // and comes out as the one to use for the next change.
        std::string lastValid = c.lastValid;
        const CPasswordFilter r = FilterPassword(c.current, lastValid);
        EXPECT_EQ(r.bRefused, c.refused) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(lastValid, c.lastValidAfter) << c.name;
        // The caret only has a meaning after a refusal. For accepted text the value in the table
        // is a filler.
        if (c.refused) {
            EXPECT_EQ(r.caret, c.caret) << c.name;
        }
    }
}

TEST(PasswordOk, LengthWithinTheLimitsSetsVersionAndPassword)
{
    // The empty password has a message of its own and is not reported as a wrong length. Three and
    // nine characters then fall just outside the limits of 4 and 8.
    EXPECT_EQ(AcceptPassword("", 4, 8), kPleaseInputPassword);
    EXPECT_EQ(AcceptPassword("abc", 4, 8), "Password length is invalid. Valid length is 4 - 8.");
    EXPECT_EQ(AcceptPassword("abcdefghi", 4, 8), "Password length is invalid. Valid length is 4 - 8.");
    // None of the three refusals may set the flag, since a set flag is what makes a later pack
    // look at the password.
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
    // An empty return text means accepted. Eight characters is exactly the upper limit, so the
    // limit itself is allowed.
    EXPECT_EQ(AcceptPassword("abcd1234", 4, 8), "");
    // Nothing in this test sets a version: accepting the password is what stores it together with
    // its flag.
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "M03");
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 1);
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "abcd1234");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 1);
}

} // namespace
