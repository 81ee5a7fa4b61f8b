// The dialog templates that both windows lay out from: every control inside
// its dialog, ids that the code refers to present once, the tab order's
// first control (which has the focus when a dialog opens), and the buttons
// that Enter may press.

#include "app/dialog_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The ASSERT on the count ends the test at once, while the EXPECT checks in the loop go on after a
// failure, so one run reports the misplaced controls of all five dialogs.
TEST(DialogTemplates, EveryControlLiesInsideItsDialog)
{
    ASSERT_EQ(DialogTemplates().size(), 5u);
    for (const DialogTemplate& dialog : DialogTemplates()) {
        // The lookup must return the address of the table's own element. Two dialogs that shared
        // an id would fail here, because a lookup by that id can give the address of one of them
        // at most.
        EXPECT_EQ(FindDialogTemplate(dialog.id), &dialog);
        EXPECT_STREQ(dialog.fontName, "Courier New");
        EXPECT_EQ(dialog.fontPoints, 8);
        // Made anew for each dialog: an id must be unique inside its dialog but may recur in
        // another, as IDC_OK does in IDD_ABOUT and IDD_INI_SELECT. IDC_NONE is left out and may
        // repeat.
        std::set<int> ids;
        for (const ControlTemplate& c : dialog.controls) {
            EXPECT_GE(c.x, 0) << dialog.caption << " " << c.text;
            EXPECT_GE(c.y, 0) << dialog.caption << " " << c.text;
            // A control may touch the border: in a dialog 217 wide, one at x 200 may be 17 wide,
            // and 18 fails.
            EXPECT_LE(c.x + c.width, dialog.width) << dialog.caption << " " << c.text;
            EXPECT_LE(c.y + c.height, dialog.height) << dialog.caption << " " << c.text;
            if (c.id != IDC_NONE) {
                EXPECT_TRUE(ids.insert(c.id).second) << dialog.caption << ": id " << c.id << " twice";
            }
            // Only what takes input is reached by Tab; a message list is not.
            const bool bInput = c.kind == ControlKind::Edit || c.kind == ControlKind::Button
                || c.kind == ControlKind::FileList;
            EXPECT_EQ(c.Has(STYLE_TAB_STOP), bInput) << dialog.caption << " " << c.name;
            EXPECT_TRUE(!c.Has(STYLE_ENTER) || c.kind == ControlKind::Button) << c.name;
        }
    }
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

// The ids keep the order of the controls in the template, so the comparison with Case::enter fails
// on a changed order as well as on a changed set.
std::vector<int> EnterButtons(const DialogTemplate& dialog)
{
    std::vector<int> ids;
    for (const ControlTemplate& c : dialog.controls)
        if (c.Has(STYLE_ENTER))
            ids.push_back(c.id);
    return ids;
}

TEST(DialogTemplates, FocusAndEnterFollowTheDialogsRules)
{
    struct Case {
        int dialog;
        int width, height;
        int firstFocus;
        std::vector<int> enter;
    };
    const Case cases[] = {
        {IDD_ABOUT, 217, 55, IDC_OK, {IDC_OK}},
        {IDD_PACK, 283, 264, IDC_PACK_INPUTS, {IDC_PACK_INPUT_REF, IDC_PACK_OUTPUT_REF, IDC_PACK_RUN, IDC_CANCEL}},
        {IDD_UNPACK, 283, 265, IDC_UNPACK_PACKED,
         {IDC_UNPACK_PACKED_REF, IDC_UNPACK_OUTPUT_REF, IDC_UNPACK_RUN, IDC_CANCEL}},
        {IDD_INI_SELECT, 283, 87, IDC_INI_EDIT, {IDC_INI_REF, IDC_OK, IDC_CANCEL}},
        // The Password dialog swallows every Enter.
        {IDD_PASSWORD, 195, 71, IDC_PASSWORD_EDIT, {}},
    };
    for (const Case& c : cases) {
        const DialogTemplate* dialog = FindDialogTemplate(c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        EXPECT_EQ(dialog->width, c.width) << dialog->caption;
        EXPECT_EQ(dialog->height, c.height) << dialog->caption;
        ASSERT_NE(dialog->FirstTabStop(), nullptr) << dialog->caption;
        EXPECT_EQ(dialog->FirstTabStop()->id, c.firstFocus) << dialog->caption;
        EXPECT_EQ(EnterButtons(*dialog), c.enter) << dialog->caption;
    }
    // The loop has already ended the test if IDD_PASSWORD or IDD_PACK was not found, so the
    // lookups from here on are dereferenced without another check.
    const ControlTemplate* password = FindDialogTemplate(IDD_PASSWORD)->Control(IDC_PASSWORD_EDIT);
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->Has(STYLE_MASKED));
    EXPECT_EQ(FindDialogTemplate(IDD_PACK)->Control(IDC_PACK_OUTPUT)->maxChars, 2048u);
    EXPECT_EQ(FindDialogTemplate(IDD_PACK)->Control(IDC_PACK_MESSAGES)->kind, ControlKind::MessageList);
}

} // namespace
