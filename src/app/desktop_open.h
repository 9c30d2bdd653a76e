#pragma once
// Handing a file to the desktop: its application for the file, or its file manager with the
// file selected. Windows' shell takes the wide path as it is; elsewhere Qt asks the desktop.
#include <QString>

// False when no application opened the file.
bool open_with_desktop(const QString& path);
// False when the desktop offers no way to show the file selected; the caller then opens its folder.
bool select_in_file_manager(const QString& path);
