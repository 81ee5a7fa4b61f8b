#pragma once
// The five dialog templates of the window, apart from any toolkit: caption,
// size and font, and every control with its kind, id, text and rectangle in
// dialog units, in template order (which is the tab order), with the styles
// that decide how it behaves. Both windows (Qt on Linux, Win32 on Windows)
// lay their dialogs out from these, so the two cannot drift apart.

#include <cstddef>
#include <span>
#include <string_view>

enum class ControlKind {
    GroupBox,    // a frame with a caption; no input
    Static,      // a line of text
    Icon,        // the application icon
    Edit,        // one line of text
    Button,      // a push button
    FileList,    // a list of files: selectable, both scroll bars always shown
    MessageList, // a list of messages: neither selectable nor focusable
};

// Control ids of the templates that the window's code refers to.
enum DialogControlId {
    IDC_NONE = -1, // group boxes, texts and icons
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_INI_REF = 1001,
    IDC_INI_EDIT = 1003,
    IDC_PACK_RUN = 1004,
    IDC_PACK_OUTPUT_REF = 1005,
    IDC_PACK_OUTPUT = 1006,
    IDC_PACK_MESSAGES = 1007,
    IDC_PACK_INPUTS = 1008,
    IDC_PACK_INPUT_REF = 1009,
    IDC_UNPACK_RUN = 1010,
    IDC_UNPACK_PACKED = 1011,
    IDC_UNPACK_PACKED_REF = 1012,
    IDC_UNPACK_MESSAGES = 1013,
    IDC_UNPACK_OUTPUTS = 1014,
    IDC_UNPACK_OUTPUT_REF = 1015,
    IDC_PASSWORD_EDIT = 1077,
    IDC_PASSWORD_CANCEL = 1078,
    IDC_PASSWORD_OK = 1079,
};

// Styles that a control may have.
enum ControlStyle : unsigned {
    STYLE_NONE = 0,
    STYLE_TAB_STOP = 1u << 0, // Tab reaches it
    STYLE_MASKED = 1u << 1,   // an edit that shows its characters masked
    STYLE_ENTER = 1u << 2,    // Enter presses this button while it has the focus
    STYLE_GROUP = 1u << 3,    // starts a group: the arrow keys move within a group
};

struct ControlTemplate {
    ControlKind kind;
    int id;             // IDC_NONE for controls nobody refers to
    const char* name;   // the control's name in the window and its tests ("" for none)
    const char* text;
    int x, y, width, height; // dialog units
    unsigned styles;    // ControlStyle bits
    std::size_t maxChars = 0; // an edit's longest text; 0: no limit

    bool Has(ControlStyle style) const { return (styles & style) != 0; }
};

// Dialog template ids.
enum DialogTemplateId {
    IDD_ABOUT = 100,
    IDD_PACK = 130,
    IDD_UNPACK = 131,
    IDD_INI_SELECT = 132,
    IDD_PASSWORD = 155,
};

struct DialogTemplate {
    int id;
    const char* caption;
    int width, height; // dialog units
    const char* fontName;
    int fontPoints;
    bool bCentred;     // centred on its owner
    std::span<const ControlTemplate> controls;

    // The control with this id, or nullptr.
    const ControlTemplate* Control(int controlId) const;
    // The first control that Tab reaches, which has the focus when the
    // dialog opens (nullptr when none does).
    const ControlTemplate* FirstTabStop() const;
};

// The template of a dialog id (IDD_...); nullptr for an unknown id.
const DialogTemplate* FindDialogTemplate(int id);
// All five, in id order.
std::span<const DialogTemplate> DialogTemplates();
