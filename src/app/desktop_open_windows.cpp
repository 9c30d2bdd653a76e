#include "app/desktop_open.h"

#include <QDir>

#include <windows.h>
#include <shellapi.h>

namespace {

std::wstring wide(const QString& text) { return text.toStdWString(); }

// ShellExecuteW reports success with a value above 32.
bool shell_execute(const wchar_t* file, const std::wstring& parameters) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", file, parameters.empty() ? nullptr : parameters.c_str(),
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool open_with_desktop(const QString& path) {
  const std::wstring file = wide(QDir::toNativeSeparators(path));
  return shell_execute(file.c_str(), {});
}

bool select_in_file_manager(const QString& path) {
  // Explorer takes the path quoted right after the comma; its exit code means nothing.
  return shell_execute(L"explorer.exe", L"/select,\"" + wide(QDir::toNativeSeparators(path)) + L"\"");
}
