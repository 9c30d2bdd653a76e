#pragma once
// Why a call to the operating system failed, in the user's words: a short Japanese reason,
// with the system's own message after it in parentheses for whoever has to dig further.
#include <string>
#include <system_error>

// The reason for an errno value: EACCES and EPERM "アクセス権がありません", ENOENT
// "見つかりません", ENOSPC "空き容量が足りません", EROFS "読み取り専用です", EIO
// "読み書きできません", ENAMETOOLONG "名前が長すぎます", ENOLCK "このフォルダではファイルのロックが使えません"
// (as on a network folder without a lock service), anything else "ファイルを操作できません".
std::string errno_reason(int errno_value);

// The reason for an error code, as errno_reason, followed by the code's own message in
// parentheses: "名前が長すぎます（File name too long）". A code of another kind than errno (a
// Windows error) is read through the errno value it stands for.
std::string system_reason(const std::error_code& code);
// The same for an errno value.
std::string system_reason(int errno_value);
