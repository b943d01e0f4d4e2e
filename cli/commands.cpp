/*
 * Sends a Request variant to the runner for its alternative's type and returns that runner's exit
 * status. An alternative that is not a command carries ready text and a status, and is printed to
 * out when the status is 0, else to err.
 */
#include "commands.h"

#include <ostream>

namespace quintarel::cli {

int run(const Request& request, std::ostream& out, std::ostream& err) {
    return std::visit(
        [&](const auto& r) -> int {
            using T = std::decay_t<decltype(r)>;
            // Each if constexpr branch is compiled only for its own alternative, so the final
            // branch needs text and status only on the remaining types.
            if constexpr (std::is_same_v<T, DirectRequest>)
                return runDirect(r, out, err);
            else if constexpr (std::is_same_v<T, IndexedRequest>)
                return runIndexed(r, out, err);
            else if constexpr (std::is_same_v<T, InfoRequest>)
                return runInfo(r, out, err);
            else if constexpr (std::is_same_v<T, ExportRequest>)
                return runExport(r, out, err);
            else if constexpr (std::is_same_v<T, PaletteRequest>)
                return runPalette(r, out, err);
            else if constexpr (std::is_same_v<T, DecodeRequest>)
                return runDecode(r, out, err);
            else {
                (r.status == 0 ? out : err) << r.text;
                return r.status;
            }
        },
        request);
}

}  // namespace quintarel::cli
