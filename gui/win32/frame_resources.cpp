/*
 * Keeps the main window's menu, toolbar and accelerators as constant tables and builds the Win32
 * objects from them. The command ids tie the tables together: a menu item, a button and a key with
 * the same id send the same command. The accessors return views of static data, which stay valid
 * for the life of the program, while the created handles pass to the caller.
 */
#include "gui/win32/frame_resources.h"

#include "gui/win32/resource_ids.h"

#include <commctrl.h>

#include <vector>

namespace {

// A flat list: a row with command 0 starts a popup and the rows up to the next 0 go into it. The
// first row has to be a heading, because items are appended to the current popup.
constexpr CMenuItem kMenu[] = {
    {0, "File(&F)"},
    {ID_APP_EXIT, "End(&X)"},
    {0, "Tool(&T)"},
    {ID_TOOL_PACK, "Pack(&P)"},
    {ID_TOOL_UNPACK, "Unpack(&U)"},
    {ID_TOOL_INI, "Device INI Select"},
    {ID_TOOL_PASSWORD, "Password"},
    {0, "Help(&H)"},
    {ID_APP_ABOUT, "Version(&A)"},
};

// The order here is the order of the buttons and of their pictures in the image list.
constexpr CToolButton kToolbar[] = {
    {ID_TOOL_PACK, IDI_TOOL_PACK, "Pack files", "Pack"},
    {ID_TOOL_UNPACK, IDI_TOOL_UNPACK, "Unpack files", "Unpack"},
    {ID_TOOL_INI, IDI_TOOL_INI, "INI files select", "INI"},
    {ID_TOOL_PASSWORD, IDI_TOOL_PASSWORD, "Password set", "Password"},
    {ID_APP_ABOUT, IDI_TOOL_ABOUT, "Display program information, version number and copyright", "About"},
};

// FVIRTKEY makes the key a virtual-key code, which the modifier flags require; for letters that
// code equals the capital letter.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
constexpr BYTE kAlt = FVIRTKEY | FALT;

constexpr ACCEL kAccelerators[] = {
    {kCtrl, 'N', ID_FILE_NEW},
    {kCtrl, 'O', ID_FILE_OPEN},
    {kCtrl, 'S', ID_FILE_SAVE},
    {kCtrl, 'C', ID_EDIT_COPY},
    {kCtrl, VK_INSERT, ID_EDIT_COPY},
    {kCtrl, 'X', ID_EDIT_CUT},
    {kShift, VK_DELETE, ID_EDIT_CUT},
    {kCtrl, 'V', ID_EDIT_PASTE},
    {kShift, VK_INSERT, ID_EDIT_PASTE},
    {kCtrl, 'Z', ID_EDIT_UNDO},
    {kAlt, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {kShift, VK_F6, ID_PREV_PANE},
    {kShift, VK_UP, ID_SELECT_UPPER},
    {kShift, VK_DOWN, ID_SELECT_LOWER},
};

// The toolbar's buttons in pixels, as the resource gives them.
constexpr int kButtonWidth = 23;
// CreateFrameToolbar enlarges both sizes by what the icon exceeds 16 pixels: a 24-pixel icon gives
// a button of 31 x 30.
constexpr int kButtonHeight = 22;

} // namespace

std::span<const CMenuItem> FrameMenu() { return kMenu; }
std::span<const CToolButton> FrameToolbar() { return kToolbar; }
std::span<const ACCEL> FrameAccelerators() { return kAccelerators; }

HMENU CreateFrameMenu()
{
    HMENU bar = ::CreateMenu();
    HMENU popup = nullptr;
    const CMenuItem* heading = nullptr;
    // Hangs the finished popup on the bar under its heading; before the first heading there is
    // none and it does nothing.
    auto close = [&] {
        if (popup)
            ::AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), heading->text);
    };
    for (const CMenuItem& item : kMenu) {
        if (item.command == 0) {
            close();
            popup = ::CreatePopupMenu();
            heading = &item;
        } else {
            ::AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(item.command), item.text);
        }
    }
    // No further heading follows the last popup, so without this call the Help menu would be
    // missing.
    close();
    return bar;
}

HACCEL CreateFrameAccelerators()
{
    // The API takes a pointer to non-const entries, so it gets a copy of the table.
    std::vector<ACCEL> table(std::begin(kAccelerators), std::end(kAccelerators));
    return ::CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

HWND CreateFrameToolbar(HWND frame, HINSTANCE instance, int iconSize)
{
    HWND toolbar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                     WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0,
                                     frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDW_TOOLBAR)),
                                     instance, nullptr);
    // The toolbar has to learn the size of TBBUTTON before any button is added.
    if (!toolbar)
        return nullptr;
    ::SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A toolbar does not free its image list. Whoever destroys the toolbar must fetch the list and
    // destroy it too, as CMainFrame does in WM_DESTROY.
    HIMAGELIST images = ::ImageList_Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK, 5, 0);
    std::vector<TBBUTTON> buttons;
    for (const CToolButton& tool : kToolbar) {
        HICON icon = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(tool.iconId), IMAGE_ICON, iconSize,
                                                     iconSize, LR_DEFAULTCOLOR));
        // The image list is not attached to the toolbar yet, so each has to be released here.
        if (!icon) {
            ::ImageList_Destroy(images);
            ::DestroyWindow(toolbar);
            return nullptr;
        }
        // The image list keeps its own copy of the picture, so the icon can be destroyed straight
        // away.
        const int image = ::ImageList_AddIcon(images, icon);
        ::DestroyIcon(icon);
        TBBUTTON button{};
        button.iBitmap = image;
        button.idCommand = tool.command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        buttons.push_back(button);
    }
    ::SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    ::SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(iconSize, iconSize));
    ::SendMessageA(toolbar, TB_SETBUTTONSIZE, 0,
                   MAKELPARAM(kButtonWidth + iconSize - 16, kButtonHeight + iconSize - 16));
    ::SendMessageA(toolbar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

const char* ToolbarTip(int command)
{
    // The returned text is a literal, so a tooltip control may keep the pointer after the call.
    for (const CToolButton& tool : kToolbar)
        if (tool.command == command)
            return tool.tooltip;
    return "";
}
