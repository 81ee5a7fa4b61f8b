#include "windows_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "conv_settings.h"
#include "messages.h"

namespace {

bool high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low_surrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One conversion, exact or not: no character took the default one (no
// look-alike either, WC_NO_BEST_FIT_CHARS), and the bytes give the same
// wide text back. UTF-8 as the ANSI code page takes no such flags; the way
// back alone tells there.
bool convert(UINT code_page, const wchar_t* wide, int length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used = utf8 ? nullptr : &used_default;
  const int size = ::WideCharToMultiByte(code_page, flags, wide, length, nullptr, 0, nullptr, used);
  if (size <= 0 || used_default) return false;
  out.resize(static_cast<std::size_t>(size));
  if (::WideCharToMultiByte(code_page, flags, wide, length, out.data(), size, nullptr, used) != size ||
      used_default)
    return false;
  const int back = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, out.data(), size, nullptr, 0);
  if (back != length) return false;
  std::wstring again(static_cast<std::size_t>(back), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, out.data(), size, again.data(), back);
  return again.compare(0, again.size(), wide, static_cast<std::size_t>(length)) == 0;
}

bool has_wildcard(const std::wstring& word) { return word.find_first_of(L"*?") != std::wstring::npos; }

// The folder part of a pattern, its last separator included.
std::wstring folder_of(const std::wstring& pattern) {
  const std::size_t cut = pattern.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
}

// Reports `wide` when the code page cannot hold it exactly.
bool fits(const std::wstring& wide) {
  std::string ansi;
  if (ansi_exactly(wide.data(), static_cast<int>(wide.size()), ansi)) return true;
  report_error(ERR_ARGUMENT_NOT_ANSI, ansi);
  return false;
}

// The names that the runtime's expansion puts in place of `pattern`.
bool matches_fit(const std::wstring& pattern) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;  // stays as written
  const std::wstring folder = folder_of(pattern);
  bool ok = true;
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
    ok = fits(folder + found.cFileName);
  } while (ok && ::FindNextFileW(search, &found));
  ::FindClose(search);
  return ok;
}

}  // namespace

bool ansi_exactly(const wchar_t* wide, int length, std::string& ansi) {
  const UINT code_page = ::GetACP();
  if (convert(code_page, wide, length, ansi)) return true;
  // Character by character (a surrogate pair is one), each held or a "?".
  ansi.clear();
  std::string piece;
  for (int i = 0; i < length;) {
    const int size = high_surrogate(wide[i]) && i + 1 < length && low_surrogate(wide[i + 1]) ? 2 : 1;
    ansi += convert(code_page, wide + i, size, piece) ? piece : std::string("?");
    i += size;
  }
  return false;
}

bool arguments_fit_ansi() {
  const wchar_t* line = ::GetCommandLineW();
  if (!line || *line == L'\0') return true;
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(line, &count);
  if (!words) return true;
  bool ok = true;
  // Word 0 is the program's own name.
  for (int i = 1; ok && i < count; ++i) {
    const std::wstring word = words[i];
    ok = fits(word) && (!has_wildcard(word) || matches_fit(word));
  }
  ::LocalFree(words);
  return ok;
}
