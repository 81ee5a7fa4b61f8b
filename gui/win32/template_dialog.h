#pragma once
// A modal dialog built from its template in the shared table: the dialog
// manager lays it out in dialog units of the table's font. The first
// control that Tab reaches has the focus when it opens; Enter does
// something only on the buttons the table marks for it, while they have
// the focus; message lists take neither keys nor clicks; a dialog keeps
// inside the work area, and one larger than that scrolls, down and
// sideways.

#include "app/dialog_templates.h"

#include <windows.h>

#include <vector>

class CTemplateDialog {
public:
    explicit CTemplateDialog(int templateId);
    virtual ~CTemplateDialog() = default;
    CTemplateDialog(const CTemplateDialog&) = delete;
    CTemplateDialog& operator=(const CTemplateDialog&) = delete;

    // Shows the dialog modally over `owner` until it ends; returns the
    // result it ended with (IDOK, IDCANCEL), or -1 when it could not open.
    INT_PTR DoModal(HWND owner);

    const DialogTemplate& Template() const { return m_template; }
    HWND Handle() const { return m_hWnd; }
    HWND Control(int id) const;
    // The dialog open innermost, or nullptr.
    static CTemplateDialog* Innermost();

protected:
    // The controls exist; the focus goes to the first tab stop afterwards.
    virtual void OnInit() {}
    // A command from a control; return false for the default handling
    // (IDCANCEL, from Cancel or Escape, ends the dialog).
    virtual bool OnCommand(int id, int code) { return (void)id, (void)code, false; }
    // The dialog window is about to be destroyed.
    virtual void OnDestroy() {}

    void End(INT_PTR result);
    // Moves the focus to a control as the dialog manager does it.
    void FocusControl(HWND control);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // True when the message is to be dropped before the dialog manager
    // sees it.
    bool Filter(const MSG& message) const;
    bool IsMessageList(HWND window) const;
    void KeepInsideWorkArea();
    void UpdateScrollBars();
    // Scrolls the form along one bar (SB_VERT, SB_HORZ) to a position.
    void ScrollTo(int bar, int position);

    // The form along one direction and how far it is scrolled.
    struct CScrollAxis {
        int nForm = 0;     // the whole form's client height or width, in pixels
        int nPosition = 0; // 0 to kScrollRange
        int nOffset = 0;   // pixels the form is scrolled up or left by
        bool bBar = false; // the scroll bar is shown
    };
    CScrollAxis& Axis(int bar) { return bar == SB_VERT ? m_vertical : m_horizontal; }

    const DialogTemplate& m_template;
    HWND m_hWnd = nullptr;
    CScrollAxis m_vertical;
    CScrollAxis m_horizontal;
    bool m_bSizing = false;

    static std::vector<CTemplateDialog*> s_open;
    static HHOOK s_hFilter;
};
