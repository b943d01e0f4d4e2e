#pragma once
// Windows only: a UTF-8 name as the UTF-16 the system calls take, with the
// "\\?\" prefix a long absolute name needs to pass MAX_PATH; and the errno
// value closest to a system error, for the messages' reasons.

#include <string>
#include <string_view>

namespace quintarel {

std::wstring widePath(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);
int errnoOfWindowsError(unsigned long error);

}  // namespace quintarel
