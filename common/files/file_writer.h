#pragma once
// Every file the programs write goes through here: the bytes go to a
// temporary file in the target's folder, which replaces the target only when
// it is complete. A failure never leaves a partial file and never harms a
// file that was there. A target that exists and is no regular file (a
// device, a FIFO) is written straight to, as a shell's ">" would; a symbolic
// link is written through, so the link stays and the file it names is
// replaced.

#include <filesystem>
#include <string>
#include <string_view>

namespace quintarel {

class ReplacingFile {
  public:
    // Opens the temporary file (or the device). Throws PlatformError
    // "ﾌｧｲﾙ %s を作成できません" with `path` when that fails.
    explicit ReplacingFile(const std::string& path);
    // Without commit, the temporary file is removed and the target stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Throws PlatformError "ｽﾄﾘｰﾑへの書き込みに失敗しました"; the file is
    // then given up.
    void write(std::string_view bytes);
    // Renames the temporary file over the target, syncing it first when it
    // replaces a file that was there. Throws PlatformError: the stream-write
    // message when the data cannot be made durable, "を作成できません" when
    // the rename fails.
    void commit();
    // Gives the file up; the target stays as it was. Safe to call twice.
    void abort() noexcept;

  private:
    std::string path_;                 // as given, for messages
    std::filesystem::path target_;     // the file really replaced
    std::filesystem::path temporary_;  // empty when writing straight to the target
    int fd_ = -1;
};

// The whole file in one go. Throws as ReplacingFile does.
void writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace quintarel
