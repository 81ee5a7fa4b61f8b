/*
 * Serialises a dialog's table entry into the binary template that the dialog manager reads.
 * BuildDialogTemplate writes the header and then one record per control through CTemplateWriter,
 * which gathers 16-bit words and packs them into DWORDs at the end, while DialogStyle and
 * ControlClass supply the style bits. The format fixes the order and width of the fields, so no
 * write can be moved or dropped without shifting what follows.
 */
#include "gui/win32/dialog_template_builder.h"

#include "gui/win32/win32_text.h"

#include <cstring>

namespace {

// The predefined classes of dialog controls.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;

// A template under construction, in 16-bit words.
class CTemplateWriter {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value)
    {
        // The low word goes first, as a DWORD lies in memory on Windows.
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const std::string& text)
    {
        // Template strings are zero-terminated UTF-16; an empty text is just the zero word.
        for (wchar_t c : WideFromSystem(text))
            Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword()
    {
        // An odd count of words ends halfway through a DWORD: 27 words get one of padding and
        // become 28.
        if (m_words.size() % 2)
            Word(0);
    }
    std::size_t Size() const { return m_words.size(); }
    void Patch(std::size_t at, WORD value) { m_words[at] = value; }
    std::vector<DWORD> Finish() const
    {
        // Rounds up, so 5 words take 3 DWORDs and the unused last half stays zero.
        std::vector<DWORD> out((m_words.size() + 1) / 2, 0);
        std::memcpy(out.data(), m_words.data(), m_words.size() * sizeof(WORD));
        return out;
    }

private:
    std::vector<WORD> m_words;
};

} // namespace

CControlClass ControlClass(const ControlTemplate& control)
{
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (control.Has(STYLE_TAB_STOP))
        style |= WS_TABSTOP;
    if (control.Has(STYLE_GROUP))
        style |= WS_GROUP;
    // The lists keep the height of their rectangle (no integral height),
    // so that the templates' layout holds whatever the font.
    switch (control.kind) {
    case ControlKind::GroupBox:
        return {kButtonAtom, style | BS_GROUPBOX};
    case ControlKind::Static:
        return {kStaticAtom, style | SS_LEFT};
    case ControlKind::Icon:
        // Centred in its rectangle, which keeps its size.
        return {kStaticAtom, style | SS_ICON | SS_CENTERIMAGE};
    case ControlKind::Edit:
        return {kEditAtom,
                style | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | (control.Has(STYLE_MASKED) ? ES_PASSWORD : 0)};
    case ControlKind::Button:
        return {kButtonAtom, style | BS_PUSHBUTTON};
    case ControlKind::FileList:
        // LBS_DISABLENOSCROLL keeps the scroll bars in view, greyed, while the entries fit.
        return {kListBoxAtom, style | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | LBS_DISABLENOSCROLL | WS_BORDER
                                  | LBS_NOINTEGRALHEIGHT};
    case ControlKind::MessageList:
        return {kListBoxAtom, style | WS_HSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT};
    }
    return {kStaticAtom, style};
}

DWORD DialogStyle(const DialogTemplate& dialog)
{
    // DS_SETFONT promises a point size and a face name after the caption; BuildDialogTemplate must
    // write both as long as this bit is set.
    return DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | (dialog.bCentred ? DS_CENTER : 0);
}

std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& dialog, WORD iconId)
{
    CTemplateWriter out;
    out.Dword(DialogStyle(dialog));
    out.Dword(0); // extended style
    out.Word(static_cast<WORD>(dialog.controls.size()));
    out.Word(0); // x, y: placed by the dialog manager (centred) or at the owner's corner
    out.Word(0);
    out.Word(static_cast<WORD>(dialog.width));
    out.Word(static_cast<WORD>(dialog.height));
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(dialog.caption);
    out.Word(static_cast<WORD>(dialog.fontPoints));
    out.Text(dialog.fontName);
    for (const ControlTemplate& control : dialog.controls) {
        // Each control record has to start on a DWORD boundary, and the texts before it can be of
        // any length.
        out.AlignDword();
        const CControlClass kind = ControlClass(control);
        out.Dword(kind.style);
        out.Dword(0);
        out.Word(static_cast<WORD>(control.x));
        out.Word(static_cast<WORD>(control.y));
        out.Word(static_cast<WORD>(control.width));
        out.Word(static_cast<WORD>(control.height));
        out.Word(static_cast<WORD>(control.id == IDC_NONE ? 0xFFFF : control.id));
        // 0xFFFF announces a predefined class atom in the next word instead of a class name.
        out.Word(0xFFFF);
        out.Word(kind.atom);
        if (control.kind == ControlKind::Icon) {
            out.Word(0xFFFF); // the icon by its resource id
            out.Word(iconId);
        } else {
            out.Text(control.text);
        }
        out.Word(0); // no creation data
    }
    return out.Finish();
}
