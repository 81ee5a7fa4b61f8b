// The bundled example order from the first start to the unpack, as a user
// does it in the window: select the device INI file, pick the data files
// with the Ref buttons, pack, set a password, pack with the security block,
// unpack into another folder, and find the INI file loaded at the next
// start.

#include "gui_test_support.h"

#include "gui/qt/main_frame.h"

#include <QAction>
#include <QTest>

namespace gui_test {
namespace {

// Takes one order through two lifetimes of the main window, with scripted prompts answering the
// Ref buttons in place of file dialogs. The fixture fills the order folder from the example files
// and makes the INI file there. Each step of the single test then builds on the one before: the
// selected INI enables Pack, the packed file is packed again with a password and becomes the
// source of Unpack, and a second window must find the INI once the loaded device is cleared.
const std::string kExample = std::string(RAVELIST_TEST_DATA) + "/../../examples/order/";

class ExampleOrderTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        for (const char* name : {"rom.s", "option.fdc", "segment.sdc", "device.properties"})
            WriteFileBytes(In(name), ReadFileBytes(kExample + name));
        // The INI file is made from the readable description: parsed, formatted as text, then
        // scrambled. Scrambling changes the formatted bytes in place, so it has to come last
        // before the write.
        CDeviceInfo model;
        int bNonSequential = 0;
        CDescriptionError error;
        ASSERT_EQ(ParseDeviceDescription(ReadFileBytes(kExample + "device.desc"), model, bNonSequential, error), 1);
        std::string ini = FormatDeviceIni(model, bNonSequential); // bare file names, as shipped
        ScrambleIniBytes(ini, DefaultIniMask());
        WriteFileBytes(In("device.ini"), ini);
        g_strSettingsPath = SettingsFilePath();
    }

    // Replaces every entry of a dialog's file list by a path in `folder`,
    // through the Ref button.
    void PickFiles(QWidget* dialog, const std::string& folder)
    {
        // The folder and the entry's text are joined without a separator, so the folder must end
        // in one and the entry must still be a bare name: "/x/" and "rom.s" give "/x/rom.s".
        auto* files = Child<QListWidget>(dialog, "files");
        for (int i = 0; i < files->count(); ++i) {
            // The answer is queued before the click that uses it, one for each row, so none is
            // left over for the next Ref button.
            m_prompts.answers.push_back(folder + files->item(i)->text().toStdString());
            files->setCurrentRow(i);
            Child<QPushButton>(dialog, "filesRef")->click();
        }
    }

    void Run(QAction* action, const std::function<void(QWidget*)>& prepare, const char* completion)
    {
        // The dialog is modal, so everything done in it happens in the second function, while the
        // trigger is still running. Cancel ends it and lets the trigger return.
        InModal([&] { action->trigger(); },
                [&](QWidget* dialog) {
                    prepare(dialog);
                    Child<QPushButton>(dialog, "run")->click();
                    // The whole list is compared, so a further message beside the completion text
                    // fails too.
                    EXPECT_EQ(Items(Child<QListWidget>(dialog, "messages")), QStringList{completion});
                    Child<QPushButton>(dialog, "cancel")->click();
                });
    }
};

TEST_F(ExampleOrderTest, FromTheFirstStartToTheUnpack)
{
    auto frame = std::make_unique<CMainFrame>(m_prompts);
    LoadStartupIni(frame.get());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ZKV(VELMORA)"));
    EXPECT_FALSE(frame->PackAction()->isEnabled());

    InModal([&] { frame->IniAction()->trigger(); },
            [&](QWidget* dialog) {
                Child<QLineEdit>(dialog, "ini")->setText(QString::fromStdString(In("device.ini")));
                Child<QPushButton>(dialog, "ok")->click();
            });
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ZKV(VELMORA) - device"));
    ASSERT_TRUE(frame->PackAction()->isEnabled());

    const std::string packed = In("ord001.pa0");
    Run(frame->PackAction(),
        [&](QWidget* dialog) {
            PickFiles(dialog, In(""));
            m_prompts.answers.push_back(packed);
            Child<QPushButton>(dialog, "packedRef")->click();
        },
        "Pack completed!");
    // No password has been set yet, so the first pack must not write the block that the second one
    // is checked for.
    EXPECT_EQ(ReadFileBytes(packed).find("*\\PASSWORD"), std::string::npos);

    InModal([&] { frame->PasswordAction()->trigger(); },
            [&](QWidget* dialog) {
                QTest::keyClicks(Child<QLineEdit>(dialog, "password"), QStringLiteral("Demo2024"));
                Child<QPushButton>(dialog, "ok")->click();
            });
    // The dialog now proposes the files picked before.
    Run(frame->PackAction(), [](QWidget*) {}, "Pack completed!");
    const std::string block = "*\\PASSWORD\r\n*VERSION M03\r\n*VALUE Demo2024\r\n*\\END\r\n";
    const std::string withBlock = ReadFileBytes(packed);
    // Keeps the subtraction below from wrapping round. The block is 50 bytes long (12 + 14 + 17 +
    // 7), and it must be the very end of the file.
    ASSERT_GE(withBlock.size(), block.size());
    EXPECT_EQ(withBlock.substr(withBlock.size() - block.size()), block);

    Run(frame->UnpackAction(),
        [&](QWidget* dialog) {
            m_prompts.answers.push_back(packed);
            Child<QPushButton>(dialog, "packedRef")->click();
            PickFiles(dialog, Out(""));
        },
        "Unpack completed!");
    std::string option = ReadFileBytes(In("option.fdc"));
    // The replacement puts the LF at at + 1, so the search goes on from at + 2; from at + 1 it
    // would find the same LF for ever. "A\nB\n" is changed at 1, then at 4.
    for (std::size_t at = option.find('\n'); at != std::string::npos; at = option.find('\n', at + 2))
        option.replace(at, 1, "\r\n");
    EXPECT_EQ(ReadFileBytes(Out("option.fdc")), option + '\x1A') << "the document with CR LF and 0x1A";
    const std::string rom = ReadFileBytes(Out("rom.s"));
    // Twelve characters of the record, CR LF and 0x1A make the 15. The record's checksum is the
    // complement of its byte sum: 04 + 00 + 40 + 00 = 44, which gives BB.
    EXPECT_EQ(rom.substr(rom.size() - 15), "S804004000BB\r\n\x1A") << "the S8 of the example, then 0x1A";
    EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front();

    frame->EndAction()->trigger();
    frame.reset();
    // The loaded device lives in globals that outlive the window. They are cleared by hand, or the
    // second window would find Pack enabled without loading anything.
    g_bIniLoaded = 0;
    g_deviceInfo.Clear();
    CMainFrame next(m_prompts);
    LoadStartupIni(&next);
    next.RefreshCommands();
    EXPECT_TRUE(next.PackAction()->isEnabled());
    // The name shows in capitals after the load at the start, but as it was typed after the
    // selection in the dialog.
    EXPECT_EQ(next.windowTitle(), QStringLiteral("ZKV(VELMORA) - DEVICE"));
}

} // namespace
} // namespace gui_test
