#include "gui/win32/template_dialog.h"

#include "gui/win32/dialog_placement.h"
#include "gui/win32/dialog_template_builder.h"
#include "gui/win32/resource_ids.h"

#include <algorithm>
#include <utility>

std::vector<CTemplateDialog*> CTemplateDialog::s_open;
HHOOK CTemplateDialog::s_hFilter = nullptr;

// The id must be in the template table, as the result is dereferenced; the entry is kept by
// reference and must outlive the dialog.
CTemplateDialog::CTemplateDialog(int templateId) : m_template(*FindDialogTemplate(templateId)) {}

INT_PTR CTemplateDialog::DoModal(HWND owner)
{
    const std::vector<DWORD> bytes = BuildDialogTemplate(m_template, IDR_MAINFRAME);
    // The keyboard and mouse filter sees every message of the dialog loop
    // before the dialog manager does; one hook serves nested dialogs.
    if (s_open.empty())
        s_hFilter = ::SetWindowsHookExA(WH_MSGFILTER, MessageFilter, nullptr, ::GetCurrentThreadId());
    // On the stack before the window exists; until WM_INITDIALOG sets m_hWnd, Filter lets messages
    // through.
    s_open.push_back(this);
    const INT_PTR result =
        ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                  owner, DialogProc, reinterpret_cast<LPARAM>(this));
    s_open.erase(std::find(s_open.begin(), s_open.end(), this));
    // If dialog A opened B, the end of B leaves A on the stack and the hook in place; only the end
    // of A removes it.
    if (s_open.empty() && s_hFilter) {
        ::UnhookWindowsHookEx(s_hFilter);
        s_hFilter = nullptr;
    }
    m_hWnd = nullptr;
    return result;
}

CTemplateDialog* CTemplateDialog::Innermost() { return s_open.empty() ? nullptr : s_open.back(); }

HWND CTemplateDialog::Control(int id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr; }

void CTemplateDialog::End(INT_PTR result)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

void CTemplateDialog::FocusControl(HWND control)
{
    if (m_hWnd && control)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

INT_PTR CALLBACK CTemplateDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CTemplateDialog*>(lParam);
        ::SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->m_hWnd = window;
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer yet and get the
    // default handling.
    auto* dialog = reinterpret_cast<CTemplateDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
    return dialog ? dialog->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CTemplateDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        m_vertical.nForm = client.bottom;
        m_horizontal.nForm = client.right;
        for (const ControlTemplate& control : m_template.controls)
            if (control.kind == ControlKind::Edit && control.maxChars > 0)
                ::SendMessageA(Control(control.id), EM_LIMITTEXT, control.maxChars, 0);
        OnInit();
        KeepInsideWorkArea();
        if (const ControlTemplate* first = m_template.FirstTabStop()) {
            // As the dialog manager gives the first focus: an edit gets it
            // with its whole text selected, so that typing replaces it.
            const HWND control = Control(first->id);
            ::SetFocus(control);
            if (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessageA(control, EM_SETSEL, 0, -1);
        }
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam)))
            return TRUE;
        if (LOWORD(wParam) == IDCANCEL) {
            End(IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_SIZE:
        UpdateScrollBars();
        return FALSE;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        ScrollTo(bar, NextScrollPosition(Axis(bar).nPosition, LOWORD(wParam), HIWORD(wParam)));
        return TRUE;
    }
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    default:
        (void)lParam;
        return FALSE;
    }
}

LRESULT CALLBACK CTemplateDialog::MessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX && !s_open.empty()) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        if (s_open.back()->Filter(message))
            return 1;
    }
    return ::CallNextHookEx(s_hFilter, code, wParam, lParam);
}

bool CTemplateDialog::IsMessageList(HWND window) const
{
    for (const ControlTemplate& control : m_template.controls)
        if (control.kind == ControlKind::MessageList && Control(control.id) == window)
            return true;
    return false;
}

bool CTemplateDialog::Filter(const MSG& message) const
{
    // Only what is aimed at this dialog; message boxes and file dialogs
    // over it run loops of their own.
    if (!m_hWnd || (message.hwnd != m_hWnd && !::IsChild(m_hWnd, message.hwnd)))
        return false;
    // Only key presses and button presses in the client area are dropped; the wheel and clicks on
    // the list's own scroll bar are not among these messages and pass.
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (IsMessageList(message.hwnd))
            return true;
        break;
    default:
        break;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // Enter goes on only to a button marked for it that has the focus.
        const HWND focus = ::GetFocus();
        for (const ControlTemplate& control : m_template.controls)
            if (control.Has(STYLE_ENTER) && Control(control.id) == focus)
                return false;
        // Passed on, Enter would press the dialog's default button.
        return true;
    }
    return false;
}

void CTemplateDialog::KeepInsideWorkArea()
{
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    // Cut to the work area where it does not fit, with room for the scroll
    // bars beside and below the form.
    const RECT fitted = FitDialogIntoWorkArea(window, monitor.rcWork, ::GetSystemMetrics(SM_CXVSCROLL),
                                              ::GetSystemMetrics(SM_CYHSCROLL));
    if (!::EqualRect(&fitted, &window))
        ::SetWindowPos(m_hWnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left,
                       fitted.bottom - fitted.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTemplateDialog::UpdateScrollBars()
{
    if (m_bSizing || m_vertical.nForm == 0)
        return;
    m_bSizing = true;
    // Every new size starts at the top left of the form again.
    ScrollTo(SB_VERT, 0);
    ScrollTo(SB_HORZ, 0);
    // The room the client area has without the bars shown now.
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const SIZE room{client.right + (m_vertical.bBar ? barWidth : 0),
                    client.bottom + (m_horizontal.bBar ? barHeight : 0)};
    const CScrollBars needed =
        NeededScrollBars(SIZE{m_horizontal.nForm, m_vertical.nForm}, room, barWidth, barHeight);
    for (const auto& [bar, bNeeded] : {std::pair{SB_VERT, needed.bVertical}, std::pair{SB_HORZ, needed.bHorizontal}}) {
        CScrollAxis& axis = Axis(bar);
        if (bNeeded != axis.bBar) {
            axis.bBar = bNeeded;
            ::ShowScrollBar(m_hWnd, bar, bNeeded);
        }
        if (bNeeded) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_POS;
            info.nMin = 0;
            info.nMax = kScrollRange;
            info.nPos = 0;
            ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        }
    }
    m_bSizing = false;
}

void CTemplateDialog::ScrollTo(int bar, int position)
{
    CScrollAxis& axis = Axis(bar);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int offset = ScrollOffset(position, axis.nForm - (bar == SB_VERT ? client.bottom : client.right));
    axis.nPosition = position;
    if (offset != axis.nOffset) {
        const int step = axis.nOffset - offset;
        ::ScrollWindowEx(m_hWnd, bar == SB_HORZ ? step : 0, bar == SB_VERT ? step : 0, nullptr, nullptr, nullptr,
                         nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        axis.nOffset = offset;
    }
    if (axis.bBar)
        ::SetScrollPos(m_hWnd, bar, position, TRUE);
    ::UpdateWindow(m_hWnd);
}
