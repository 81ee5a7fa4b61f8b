#include "app/dialog_templates.h"

#include "app/dialog_rules.h"

#include <array>

namespace {

// Longest texts of the edits: a path of the order, and an INI file's path.
constexpr std::size_t kPathChars = 2048;
constexpr std::size_t kIniPathChars = 260;

constexpr unsigned kButton = STYLE_TAB_STOP | STYLE_ENTER;

constexpr ControlTemplate kAboutControls[] = {
    {ControlKind::Icon, IDC_NONE, "icon", "", 11, 17, 21, 20, STYLE_NONE},
    {ControlKind::Static, IDC_NONE, "", "Quenfor Ver.2.41", 40, 10, 119, 8, STYLE_NONE},
    {ControlKind::Static, IDC_NONE, "", "Checks and packs mask-ROM order data.", 40, 25, 163, 8, STYLE_NONE},
    {ControlKind::Button, IDC_OK, "ok", "OK", 178, 7, 32, 14, kButton},
};

constexpr ControlTemplate kPackControls[] = {
    {ControlKind::GroupBox, IDC_NONE, "", "Pack Input Files", 7, 7, 261, 108, STYLE_NONE},
    {ControlKind::FileList, IDC_PACK_INPUTS, "files", "", 14, 17, 216, 92, STYLE_TAB_STOP},
    {ControlKind::Button, IDC_PACK_INPUT_REF, "filesRef", "Ref", 234, 97, 28, 12, kButton},
    {ControlKind::GroupBox, IDC_NONE, "", "Pack Output File", 7, 119, 261, 28, STYLE_NONE},
    {ControlKind::Edit, IDC_PACK_OUTPUT, "packed", "", 14, 130, 216, 12, STYLE_TAB_STOP, kPathChars},
    {ControlKind::Button, IDC_PACK_OUTPUT_REF, "packedRef", "Ref", 234, 130, 28, 12, kButton},
    {ControlKind::Static, IDC_NONE, "", "Pack message", 14, 153, 57, 10, STYLE_NONE},
    {ControlKind::MessageList, IDC_PACK_MESSAGES, "messages", "", 14, 164, 216, 72, STYLE_NONE},
    {ControlKind::Button, IDC_PACK_RUN, "run", "Pack", 197, 243, 35, 14, kButton | STYLE_GROUP},
    {ControlKind::Button, IDC_CANCEL, "cancel", "Cancel", 244, 243, 33, 14, kButton},
};

constexpr ControlTemplate kUnpackControls[] = {
    {ControlKind::GroupBox, IDC_NONE, "", "Packed Input File", 7, 4, 261, 28, STYLE_NONE},
    {ControlKind::Edit, IDC_UNPACK_PACKED, "packed", "", 14, 15, 216, 12, STYLE_TAB_STOP, kPathChars},
    {ControlKind::Button, IDC_UNPACK_PACKED_REF, "packedRef", "Ref", 234, 15, 28, 12, kButton},
    {ControlKind::GroupBox, IDC_NONE, "", "Unpack Output Files", 7, 37, 261, 108, STYLE_NONE},
    {ControlKind::FileList, IDC_UNPACK_OUTPUTS, "files", "", 14, 47, 216, 92, STYLE_TAB_STOP},
    {ControlKind::Button, IDC_UNPACK_OUTPUT_REF, "filesRef", "Ref", 234, 127, 28, 12, kButton},
    {ControlKind::Static, IDC_NONE, "", "Unpack message", 14, 153, 57, 10, STYLE_NONE},
    {ControlKind::MessageList, IDC_UNPACK_MESSAGES, "messages", "", 14, 164, 216, 72, STYLE_NONE},
    {ControlKind::Button, IDC_UNPACK_RUN, "run", "Unpack", 197, 243, 35, 14, kButton | STYLE_GROUP},
    {ControlKind::Button, IDC_CANCEL, "cancel", "Cancel", 244, 243, 33, 14, kButton},
};

constexpr ControlTemplate kIniSelectControls[] = {
    {ControlKind::GroupBox, IDC_NONE, "", "INI file (.ini)", 10, 14, 265, 40, STYLE_NONE},
    {ControlKind::Edit, IDC_INI_EDIT, "ini", "", 19, 31, 218, 12, STYLE_TAB_STOP, kIniPathChars},
    {ControlKind::Button, IDC_INI_REF, "iniRef", "Ref", 242, 31, 19, 12, kButton},
    {ControlKind::Button, IDC_OK, "ok", "OK", 209, 63, 29, 14, kButton},
    {ControlKind::Button, IDC_CANCEL, "cancel", "Cancel", 243, 63, 29, 14, kButton},
};

// The Password dialog swallows every Enter while it is open: no button
// takes it.
constexpr ControlTemplate kPasswordControls[] = {
    {ControlKind::GroupBox, IDC_NONE, "", "Password", 11, 8, 174, 38, STYLE_NONE},
    {ControlKind::Edit, IDC_PASSWORD_EDIT, "password", "", 19, 24, 151, 12, STYLE_TAB_STOP | STYLE_MASKED,
     kPasswordMaxChars},
    {ControlKind::Button, IDC_PASSWORD_OK, "ok", "OK", 121, 52, 30, 14, STYLE_TAB_STOP},
    {ControlKind::Button, IDC_PASSWORD_CANCEL, "cancel", "Cancel", 156, 52, 30, 14, STYLE_TAB_STOP},
};

constexpr const char* kFont = "Courier New";
constexpr int kFontPoints = 8;

constexpr std::array<DialogTemplate, 5> kTemplates = {{
    {IDD_ABOUT, "About Quenfor", 217, 55, kFont, kFontPoints, true, kAboutControls},
    {IDD_PACK, "Pack", 283, 264, kFont, kFontPoints, true, kPackControls},
    {IDD_UNPACK, "Unpack", 283, 265, kFont, kFontPoints, true, kUnpackControls},
    {IDD_INI_SELECT, "Device INI file Select", 283, 87, kFont, kFontPoints, false, kIniSelectControls},
    {IDD_PASSWORD, "Password", 195, 71, kFont, kFontPoints, false, kPasswordControls},
}};

} // namespace

const ControlTemplate* DialogTemplate::Control(int controlId) const
{
    for (const ControlTemplate& control : controls)
        if (control.id == controlId)
            return &control;
    return nullptr;
}

const ControlTemplate* DialogTemplate::FirstTabStop() const
{
    for (const ControlTemplate& control : controls)
        if (control.Has(STYLE_TAB_STOP))
            return &control;
    return nullptr;
}

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate& dialog : kTemplates)
        if (dialog.id == id)
            return &dialog;
    return nullptr;
}

std::span<const DialogTemplate> DialogTemplates() { return kTemplates; }
