#pragma once
// Every file the programs write goes through here: the bytes go to a
// temporary file in the target's folder, which replaces the target only when
// it is complete. A failure never leaves a partial file and never harms a
// file that was there. A target that exists and is no regular file (a
// device, a FIFO) is written straight to, as a shell's ">" would; a symbolic
// link is written through, so the link stays and the file it names is
// replaced.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quintarel {

// Where the file system allows, the temporary file has no name until
// commit (O_TMPFILE), so that nothing is left even if the process is
// killed; elsewhere it is a hidden ".quintarel-XXXXXXXX" beside the target,
// removed on an interrupt (removeTemporariesOnInterrupt).
enum class TemporaryKind { Unnamed, Named };

class ReplacingFile {
  public:
    // Opens the temporary file (or the device). Throws PlatformError
    // "ﾌｧｲﾙ %s を作成できません" with `path` when that fails. `kind` Named
    // always takes the named fallback.
    explicit ReplacingFile(const std::string& path, TemporaryKind kind = TemporaryKind::Unnamed);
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

    // For a batch that makes many files durable with one sync of their file
    // system (SharedSync): whether commit would sync this file first (it
    // replaces a file that was there), the file system it is on and its
    // descriptor, and the commit once such a sync has been made after the
    // last write.
    bool replacesAFile() const { return replacing_ && fd_ >= 0; }
    unsigned long long device() const { return device_; }
    int descriptor() const { return fd_; }
    void commitSynced();

    // Instead of commit, where the file replaced already holds exactly the
    // bytes written (a batch run again over its own outputs): it is left
    // in place, its modification time set to now as a rewrite would set
    // it, and the temporary given up. Only for files of up to
    // SameBytesUpTo bytes. False, with nothing done, otherwise, or when
    // the time cannot be set; commit is then called as usual.
    bool keepIfSame();
    static constexpr std::size_t SameBytesUpTo = std::size_t{64} << 10;

  private:
    std::string path_;                 // as given, for messages
    std::filesystem::path target_;     // the file really replaced
    std::filesystem::path temporary_;  // the temporary's name; empty while it has none
    int fd_ = -1;
    int remembered_ = -1;  // its place among the temporaries an interrupt removes
    bool unnamed_ = false;
    bool replacing_ = false;         // a regular file was there when this one was opened
    unsigned mode_ = 0;              // its permission bits, which the new file takes
    unsigned long long device_ = 0;  // the file system of the target's folder
    unsigned long long replacedSize_ = 0;
    unsigned long long written_ = 0;
    std::string small_;  // the bytes written, while they are no more than SameBytesUpTo

    void put(bool syncFirst);
};

// The whole file in one go. Throws as ReplacingFile does.
void writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace quintarel
