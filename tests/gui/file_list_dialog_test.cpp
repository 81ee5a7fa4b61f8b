// The Pack and Unpack dialogs driven as a user drives them.

#include "app/order_run.h"
#include "gui_test_support.h"

#include "app/batch_run.h"
#include "gui/qt/file_list_dialog.h"
#include "gui/qt/main_frame.h"

#include <QAction>
#include <QTest>

#include <algorithm>

namespace gui_test {
namespace {

// Each test gets its own main frame, built on the fixture's scripted prompts. The tests open its
// Pack and Unpack dialogs through the frame's actions and read the results from three places: the
// dialog's message list, the prompts' record of boxes and file dialogs, and the files in the
// order's folder.
class FileListDialogTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        LoadOrder();
        // The frame is a member, so it is built before SetUp runs and before the order is loaded.
        // Its commands have to be refreshed once LoadOrder is done.
        frame.RefreshCommands();
    }

    // Opens the dialog of `action`, runs `act` in it, then cancels it.
    void InDialog(QAction* action, const std::function<void(QWidget*)>& act)
    {
        InModal([&] { action->trigger(); },
                [&](QWidget* dialog) {
                    act(dialog);
                    // The click closes the modal dialog. It still happens when an ASSERT fails in
                    // `act`, because ASSERT returns only from that lambda.
                    Child<QPushButton>(dialog, "cancel")->click();
                });
    }

    QStringList Messages(QWidget* dialog) { return Items(Child<QListWidget>(dialog, "messages")); }

    // The order's packed file as the batch run writes it, in place of the
    // one there.
    void PackByBatch(std::string& bytes)
    {
        ::unlink(In("ORD7X1.pa0").c_str());
        IniReadFault fault = INI_READ_COMPLETE;
        ASSERT_EQ(LoadDeviceIni(In("device.ini"), fault), 1);
        // The run options and mode are globals. They are reset to defaults before the batch flag
        // goes in, and nothing here sets them back, so the tests call this helper last, after
        // their dialog has closed.
        g_runOptions = CRunOptions();
        g_runOptions.m_bBatch = 1;
        g_nRunMode = RUN_MODE_PACK;
        OrderRun run(CheckDirection::Pack);
        ASSERT_EQ(CheckBatchNames(run), 1);
        ASSERT_EQ(run.Operate(), 1) << g_runOptions.m_strError;
        // The result goes out through a parameter because the ASSERT macros need a function that
        // returns void. If one of them fails, the caller's string stays empty and its comparison
        // with the dialog's file fails too.
        bytes = ReadFileBytes(In("ORD7X1.pa0"));
    }

    // Initialised after the base class, so m_prompts already exists when the frame receives it.
    CMainFrame frame{m_prompts};
};

TEST_F(FileListDialogTest, PackWritesWhatABatchPackWrites)
{
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        EXPECT_EQ(Items(Child<QListWidget>(dialog, "files")),
                  (QStringList{QString::fromStdString(In("rom.s")), QString::fromStdString(In("rom.hex")),
                               QString::fromStdString(In("option.fdc")), QString::fromStdString(In("segment.sdc"))}));
        EXPECT_EQ(Child<QLineEdit>(dialog, "packed")->text().toStdString(), In("ORD7X1.pa0"));
        Child<QPushButton>(dialog, "run")->click();
        EXPECT_EQ(Messages(dialog), QStringList{"Pack completed!"});
    });
    EXPECT_TRUE(m_prompts.messages.empty());
    // One switch to busy and one back: the run happened once and left the busy state again.
    EXPECT_EQ(m_prompts.busy, (std::vector<bool>{true, false}));
    // Read before PackByBatch, which deletes this file and writes its own in the same place.
    const std::string fromTheDialog = ReadFileBytes(In("ORD7X1.pa0"));

    // The same order packed by the batch run.
    std::string fromTheBatch;
    PackByBatch(fromTheBatch);
    EXPECT_EQ(fromTheBatch, fromTheDialog);
}

TEST_F(FileListDialogTest, PackByTabFourTimesAndEnterFromTheFirstShowing)
{
    // The tab order runs files, Ref, packed file, Ref, Pack: four Tabs from
    // the list that has the focus reach the Pack button.
    InModal([&] { frame.PackAction()->trigger(); },
            [&](QWidget* dialog) {
                Press(dialog, Qt::Key_Tab, 4);
                Press(dialog, Qt::Key_Return);
                EXPECT_EQ(Messages(dialog), QStringList{"Pack completed!"});
                // Escape closes the dialog here, so the whole showing is driven by keys and no
                // button is clicked.
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
    EXPECT_TRUE(m_prompts.requests.empty()) << "Enter opened a file dialog";
    EXPECT_TRUE(m_prompts.messages.empty());
    const std::string fromTheKeys = ReadFileBytes(In("ORD7X1.pa0"));
    ASSERT_FALSE(fromTheKeys.empty()) << "nothing packed";
    std::string fromTheBatch;
    PackByBatch(fromTheBatch);
    EXPECT_EQ(fromTheKeys, fromTheBatch);
}

TEST_F(FileListDialogTest, EachShowingStartsWithAnEmptyMessageList)
{
    // The pack's file is the unpack's source.
    for (QAction* action : {frame.PackAction(), frame.UnpackAction()}) {
        InDialog(action, [&](QWidget* dialog) {
            Child<QPushButton>(dialog, "run")->click();
            // Proves that the run left an entry; without it, the empty list on reopening would
            // show nothing.
            EXPECT_EQ(Messages(dialog).size(), 1) << dialog->windowTitle().toStdString();
        });
        InDialog(action, [&](QWidget* dialog) {
            EXPECT_TRUE(Messages(dialog).isEmpty()) << dialog->windowTitle().toStdString() << " reopened";
        });
    }
}

TEST_F(FileListDialogTest, InputRefKeepsTheExtension)
{
    WriteFileBytes(In("ROM.HEX"), ReadFileBytes(kGolden + "rom.hex"));
    // The selected row holds rom.hex. The first answer has another extension, so it gets a message
    // and the file dialog is asked for again; the second differs only in case and is accepted.
    // Hence one message but two requests.
    m_prompts.answers = {In("ROM.S"), In("ROM.HEX")};
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        auto* files = Child<QListWidget>(dialog, "files");
        files->setCurrentRow(1);
        Child<QPushButton>(dialog, "filesRef")->click();
        EXPECT_EQ(files->item(1)->text().toStdString(), In("ROM.HEX"));
    });
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File name error : " + In("ROM.S")});
    ASSERT_EQ(m_prompts.requests.size(), 2u);
    EXPECT_EQ(m_prompts.requests[0].title, "Pack Input Files");
    EXPECT_EQ(m_prompts.requests[0].filter, "*.hex|*.hex||");
}

TEST_F(FileListDialogTest, NamesAndReportsAsTheRunGivesThem)
{
    // An output path without a folder: the message box and the list.
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        Child<QLineEdit>(dialog, "packed")->setText(QStringLiteral("ORD7X1.pa0"));
        Child<QPushButton>(dialog, "run")->click();
        EXPECT_EQ(Messages(dialog), QStringList{"File name error : ORD7X1.pa0"});
    });
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File name error : ORD7X1.pa0"});

    // A data error: its two lines, no message box; the earlier entries go
    // when the next run begins.
    std::string rom = ReadFileBytes(In("rom.s"));
    // Only the case of one hex digit changes: 2a is still the value 2A, so the record's length,
    // bytes and checksum still agree and the lower-case letter alone is the fault.
    rom.replace(rom.find("2A2B2C"), 6, "2a2B2C");
    WriteFileBytes(In("rom.s"), rom);
    // Clears the box recorded by the first run. The assignment keeps the same object, so the frame
    // goes on reporting to it.
    m_prompts = ScriptedPrompts();
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        Child<QPushButton>(dialog, "run")->click();
        const QStringList lines = Messages(dialog);
        // Stops the lambda before lines[0] and lines[1] are read from a shorter list.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("Hex data error : Illegal data"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("S224001020202122232425262728292a2B")));
    });
    EXPECT_TRUE(m_prompts.messages.empty());

    // An input file that cannot be opened: its box, and that one text.
    ::unlink(In("rom.hex").c_str());
    // The good ROM data goes back, which leaves the missing rom.hex as the only fault.
    WriteFileBytes(In("rom.s"), ReadFileBytes(kGolden + "rom.s"));
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        Child<QPushButton>(dialog, "run")->click();
        EXPECT_EQ(Messages(dialog), QStringList{QString::fromStdString("Can't open file : " + In("rom.hex"))});
    });
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"Can't open file : " + In("rom.hex")});
}

TEST_F(FileListDialogTest, UnpackReproducesTheFiles)
{
    // The order starts without packed data, so a pack has to supply the unpack's source.
    InDialog(frame.PackAction(), [&](QWidget* dialog) { Child<QPushButton>(dialog, "run")->click(); });
    InDialog(frame.UnpackAction(), [&](QWidget* dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "packed")->text().toStdString(), In("ORD7X1.pa0"));
        Child<QPushButton>(dialog, "run")->click();
        EXPECT_EQ(Messages(dialog), QStringList{"Unpack completed!"});
    });
    // Six files come out although the Pack dialog lists four inputs; they are compared with the
    // golden unpacked copies, not with the inputs.
    for (const char* name : {"rom.s", "rom.hex", "option.fdc", "segment.sdc", "notes.usa", "empty.bin"})
        EXPECT_EQ(ReadFileBytes(Out(name)), ReadFileBytes(kGolden + "unpacked/" + name)) << name;
}

TEST_F(FileListDialogTest, EnterInTheEditsDoesNothing)
{
    // Each dialog opens on one of the two; two Tabs lead from it, past its
    // Ref button, to the other.
    for (QAction* action : {frame.PackAction(), frame.UnpackAction()}) {
        InDialog(action, [&](QWidget* dialog) {
            std::vector<std::string> pressedIn;
            // Pack gives Return to the file list and Enter to the packed file's edit. Unpack opens
            // on the edit, so it gives them the other way round, and the two dialogs together
            // cover both keys in both controls.
            for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
                pressedIn.push_back(FocusName(dialog));
                Press(dialog, enter);
                Press(dialog, Qt::Key_Tab, 2);
            }
            // The two dialogs visit the controls in opposite order, so the names are sorted before
            // the comparison.
            std::sort(pressedIn.begin(), pressedIn.end());
            EXPECT_EQ(pressedIn, (std::vector<std::string>{"files", "packed"}));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(Messages(dialog).isEmpty()) << "nothing ran";
        });
    }
    EXPECT_FALSE(test_support::FolderEntries(m_folder.File("order")).empty());
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), "") << "no packed file";
}

TEST_F(FileListDialogTest, MessageListTakesNoClicks)
{
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        // The run puts an entry in the list, so the click near the top left corner has something
        // it could select.
        Child<QPushButton>(dialog, "run")->click();
        auto* messages = Child<QListWidget>(dialog, "messages");
        // Qt item views receive mouse events on their viewport, so the click is sent there and not
        // to the list widget itself.
        QTest::mouseClick(messages->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(messages->hasFocus());
        EXPECT_TRUE(messages->selectedItems().isEmpty());
        EXPECT_EQ(messages->focusPolicy(), Qt::NoFocus);
    });
}

} // namespace
} // namespace gui_test
