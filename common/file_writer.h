#pragma once
// Every file the programs write goes through here: the bytes go to a
// temporary file in the target's folder, which replaces the target only when
// it is complete. A failure never leaves a partial file and never harms a
// file that was there.

#include <string>
#include <string_view>

namespace quintarel {

// Throws PlatformError: "ﾌｧｲﾙ %s を作成できません" with `path` when the file
// cannot be created, "ｽﾄﾘｰﾑへの書き込みに失敗しました" when writing fails.
void writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace quintarel
