/*
 * Turns error codes into a short reason for the user; the errno overload goes through the
 * error_code one, which adds the message.
 */
#include "platform/system_reason.h"

#include <cerrno>

std::string errno_reason(int errno_value) {
  switch (errno_value) {
    case EACCES:
    case EPERM:
      return "アクセス権がありません";
    case ENOENT:
      return "見つかりません";
    case ENOSPC:
      return "空き容量が足りません";
    case EROFS:
      return "読み取り専用です";
    case EIO:
      return "読み書きできません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ENOLCK:
      return "このフォルダではファイルのロックが使えません";
    default:
      return "ファイルを操作できません";
  }
}

std::string system_reason(const std::error_code& code) {
  const std::error_condition condition = code.default_error_condition();
  // A system code without an errno counterpart keeps its own category; 0 then selects the general
  // reason, while Windows' 5 (access denied) becomes EACCES.
  const int errno_value = condition.category() == std::generic_category() ? condition.value() : 0;
  return errno_reason(errno_value) + "（" + code.message() + "）";
}

std::string system_reason(int errno_value) { return system_reason(std::error_code(errno_value, std::generic_category())); }
