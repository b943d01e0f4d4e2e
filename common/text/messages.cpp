#include "messages.h"

namespace quintarel::messages {

std::string format(std::string_view templ, std::string_view argument) {
    const auto at = templ.find("%s");
    if (at == std::string_view::npos) return std::string(templ);
    std::string out;
    out.reserve(templ.size() + argument.size());
    out.append(templ.substr(0, at));
    out.append(argument);
    out.append(templ.substr(at + 2));
    return out;
}

}  // namespace quintarel::messages
