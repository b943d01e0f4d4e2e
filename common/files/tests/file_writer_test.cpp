#include "file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "expect_throw_message.h"
#include "file_size_limit.h"
#include "fixtures.h"
#include "messages.h"
#include "platform_error.h"
#include "temporary_files.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

std::string messageOf(const std::string& path, std::string_view bytes) {
    return thrownMessage([&] { writeFileReplacing(path, bytes); }).value_or("no error");
}

TEST(WriteFileReplacing, WritesAndReplaces) {
    TempDir dir;
    const auto path = dir.file("out.rtf");
    writeFileReplacing(path, "first");
    EXPECT_EQ(readFile(path), "first");
    writeFileReplacing(path, "second, longer");
    EXPECT_EQ(readFile(path), "second, longer");
    writeFileReplacing(path, "");
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(entriesIn(dir.path()), 1u);  // no temporary file left over
}

TEST(WriteFileReplacing, KeepsTheModeOfAnExistingFileAndWritesThroughLinks) {
    TempDir dir;
    const auto path = dir.file("listing.txt");
    writeFile(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    std::filesystem::create_symlink(path, dir.file("link.txt"));
    writeFileReplacing(dir.file("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST(WriteFileReplacing, CannotCreateNamesTheFile) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    const auto missingFolder = dir.file("no-such-folder/out.rtf");
    EXPECT_EQ(messageOf(missingFolder, "x"), "ﾌｧｲﾙ " + missingFolder + " を作成できません");
    const auto underAFile = dir.file("plain/out.rtf");
    EXPECT_EQ(messageOf(underAFile, "x"), "ﾌｧｲﾙ " + underAFile + " を作成できません");
    std::filesystem::create_directory(dir.file("folder.rtf"));
    EXPECT_EQ(messageOf(dir.file("folder.rtf"), "x"),
              "ﾌｧｲﾙ " + dir.file("folder.rtf") + " を作成できません");
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

// What the windows show (the message alone) and what quintarel shows (with
// the system's reason) in either language.
struct Said {
    std::string windows, japanese, english;
    bool operator==(const Said&) const = default;
};

void PrintTo(const Said& said, std::ostream* out) {
    *out << said.windows << " | " << said.japanese << " | " << said.english;
}

Said saidOf(const std::string& path, std::string_view bytes) {
    try {
        writeFileReplacing(path, bytes);
    } catch (const PlatformError& e) {
        return {e.message(), e.message(messages::Language::Japanese),
                e.message(messages::Language::English)};
    }
    return {"no error", "", ""};
}

Said cannotCreate(const std::string& path, const std::string& ja, const std::string& en) {
    const std::string windows = "ﾌｧｲﾙ " + path + " を作成できません";
    return {windows, windows + " (" + ja + ")", "cannot create file " + path + ": " + en};
}

Said writeFailed(const std::string& ja, const std::string& en) {
    const std::string windows = "ｽﾄﾘｰﾑへの書き込みに失敗しました";
    return {windows, windows + " (" + ja + ")", "writing to the stream failed: " + en};
}

// Each reason made by a real failure (as root, permission bits deny
// nothing, so those reasons are shown by the table's own test).
TEST(WriteFileReplacing, QuintarelSaysWhyAFileCannotBeMadeOrWritten) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    std::filesystem::create_directory(dir.file("folder.rtf"));
    std::filesystem::create_symlink("loop", dir.file("loop"));
    const struct {
        std::string path;
        Said said;
    } cases[] = {
        {dir.file("no-such-folder/out.rtf"),
         cannotCreate(dir.file("no-such-folder/out.rtf"), "フォルダーがありません",
                      "no such folder")},
        {dir.file("plain/out.rtf"),
         cannotCreate(dir.file("plain/out.rtf"), "パスの途中にフォルダーでないものがあります",
                      "a part of the path is not a folder")},
        {dir.file("folder.rtf"),
         cannotCreate(dir.file("folder.rtf"), "フォルダーです", "is a folder")},
        {dir.file("loop/out.rtf"),
         cannotCreate(dir.file("loop/out.rtf"), "シンボリックリンクが多すぎます (リンクの循環)",
                      "too many symbolic links (a loop of links)")},
        // The loop itself: there is no file to write through to, and the link stays.
        {dir.file("loop"),
         cannotCreate(dir.file("loop"), "シンボリックリンクが多すぎます (リンクの循環)",
                      "too many symbolic links (a loop of links)")},
        {dir.file(std::string(256, 'n')),
         cannotCreate(dir.file(std::string(256, 'n')), "名前が長すぎます", "the name is too long")},
    };
    for (const auto& c : cases) EXPECT_EQ(saidOf(c.path, "x"), c.said);
    {
        const FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(saidOf(dir.file("big.rtf"), std::string(5000, 'x')),
                  writeFailed("ファイルが大きすぎます", "the file is too large"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("loop")));
    EXPECT_EQ(readFile(dir.file("plain")), "x");
    EXPECT_EQ(entriesIn(dir.path()), 3u);  // plain, folder.rtf, loop

    if (::mknod(dir.file("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making device nodes needs root";
    EXPECT_EQ(saidOf(dir.file("full"), "no room"),
              writeFailed("ディスクに空きがありません", "no space left on the device"));
}

TEST(WriteFileReplacing, AFailedWriteLeavesTheExistingFileUntouched) {
    TempDir dir;
    const auto path = dir.file("keep.rtf");
    writeFile(path, "the listing saved yesterday");
    // A file-size limit makes the write fail part-way, as a full disk would.
    {
        const FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(messageOf(path, std::string(5000, 'x')), "ｽﾄﾘｰﾑへの書き込みに失敗しました");
    }
    EXPECT_EQ(readFile(path), "the listing saved yesterday");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(WriteFileReplacing, NamesUpToTheLimitOfTheFileSystem) {
    TempDir dir;
    for (std::size_t length : {248u, 251u, 255u}) {
        const auto path = dir.file(std::string(length - 4, 'n') + ".rtf");
        writeFileReplacing(path, "long name");
        EXPECT_EQ(readFile(path), "long name") << length;
        writeFileReplacing(path, "replaced");
        EXPECT_EQ(readFile(path), "replaced") << length;
        std::filesystem::remove(path);
    }
    const auto tooLong = dir.file(std::string(256, 'n'));
    EXPECT_EQ(messageOf(tooLong, "x"), "ﾌｧｲﾙ " + tooLong + " を作成できません");
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST(WriteFileReplacing, AFifoIsWrittenToAndStaysAFifo) {
    TempDir dir;
    const auto fifo = dir.file("out");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(fifo); });
    writeFileReplacing(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(WriteFileReplacing, ALinkToAPipeIsWrittenThrough) {
    // /proc/self/fd/N is what /dev/stdout leads to when standard output is a pipe.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    writeFileReplacing("/proc/self/fd/" + std::to_string(ends[1]), "Data 8,1\n");
    ::close(ends[1]);
    char received[32] = {};
    EXPECT_EQ(::read(ends[0], received, sizeof received), 9);
    ::close(ends[0]);
    EXPECT_EQ(std::string(received), "Data 8,1\n");
}

// Device nodes of the null and full devices made in the test's own folder,
// so that a fault cannot harm the machine's /dev.
TEST(WriteFileReplacing, ADeviceIsWrittenToAndStaysADevice) {
    TempDir dir;
    const auto null = dir.file("null");
    const auto full = dir.file("full");
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making device nodes needs root";
    writeFileReplacing(null, "gone");
    EXPECT_EQ(messageOf(full, "no room"), "ｽﾄﾘｰﾑへの書き込みに失敗しました");
    for (const auto& device : {null, full})
        EXPECT_EQ(std::filesystem::status(device).type(), std::filesystem::file_type::character)
            << device;
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// Either kind of temporary: an unnamed one shows no entry in the folder
// while it is written (where the file system has them), a named one does.
TEST(ReplacingFile, WritesInPiecesAndKeepsTheOldFileUntilCommit) {
    for (const auto kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
        const bool named = kind == TemporaryKind::Named;
        TempDir dir;
        const auto path = dir.file("listing.txt");
        writeFile(path, "old");
        {
            ReplacingFile file(path, kind);
            file.write("Data 1,");
            file.write("2\n");
            EXPECT_EQ(readFile(path), "old");
            if (named) {
                EXPECT_EQ(entriesIn(dir.path()), 2u);  // the target and the temporary
            }
            file.commit();
        }
        EXPECT_EQ(readFile(path), "Data 1,2\n");
        {
            ReplacingFile file(path, kind);
            file.write("given up");
        }  // no commit
        EXPECT_EQ(readFile(path), "Data 1,2\n");
        {
            ReplacingFile file(dir.file("new.txt"), kind);
            file.write("never saved");
            file.abort();
            file.abort();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("new.txt")));
        EXPECT_EQ(entriesIn(dir.path()), 1u) << named;
    }
}

// A file that was not there when the new one was opened, but is made
// before the commit, is still replaced whole, and nothing else is left.
TEST(ReplacingFile, AFileMadeMeanwhileIsReplaced) {
    for (const auto kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
        TempDir dir;
        const auto path = dir.file("listing.txt");
        ReplacingFile file(path, kind);
        file.write("new");
        writeFile(path, "made meanwhile");
        file.commit();
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST(ReplacingFile, ANewFileGetsTheModeTheUmaskAllows) {
    TempDir dir;
    const mode_t old = ::umask(027);
    writeFileReplacing(dir.file("new.txt"), "x");
    ::umask(old);
    EXPECT_EQ(std::filesystem::status(dir.file("new.txt")).permissions(),
              std::filesystem::perms(0640));
}

// In a child process: a finished file, then one in flight when the signal
// comes. Only the finished one is left, and the child ends by the signal.
TEST(ReplacingFile, AnInterruptRemovesTheTemporaryInFlight) {
    struct Case {
        int signal;
        TemporaryKind kind;
    };
    const Case cases[] = {{SIGINT, TemporaryKind::Named},
                          {SIGTERM, TemporaryKind::Named},
                          {SIGHUP, TemporaryKind::Named},
                          {SIGKILL, TemporaryKind::Unnamed}};
    for (const auto& c : cases) {
        TempDir dir;
        const pid_t pid = ::fork();
        if (pid == 0) {
            removeTemporariesOnInterrupt();
            writeFileReplacing(dir.file("done.txt"), "whole");
            ReplacingFile inFlight(dir.file("cut.txt"), c.kind);
            inFlight.write("half");
            ::raise(c.signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal;
        EXPECT_EQ(readFile(dir.file("done.txt")), "whole") << c.signal;
        EXPECT_EQ(entriesIn(dir.path()), 1u) << c.signal;  // no temporary file left
    }
}

// A file that already holds the bytes written stays where it is (the same
// file, its mode kept) with a new modification time; any difference in
// length or content, no file there, or a file too big to compare, and the
// usual commit follows.
TEST(ReplacingFile, KeepsAFileThatHoldsTheSameBytes) {
    TempDir dir;
    const auto path = dir.file("listing.txt");
    const auto stamp = [&](const std::string& name) {
        struct stat s {};
        ::stat(name.c_str(), &s);
        return s;
    };
    writeFile(path, "Data 8,1\nData 1234\n");
    ::chmod(path.c_str(), 0640);
    const struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, 0);
    const auto before = stamp(path);
    {
        ReplacingFile file(path);
        file.write("Data 8,1\n");
        file.write("Data 1234\n");
        EXPECT_TRUE(file.keepIfSame());
    }
    const auto after = stamp(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_GT(after.st_mtim.tv_sec, 1000);
    EXPECT_EQ(readFile(path), "Data 8,1\nData 1234\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    const struct {
        const char* what;
        std::string bytes;
    } different[] = {
        {"other bytes, same length", "Data 8,1\nData 1235\n"},
        {"shorter", "Data 8,1\n"},
        {"longer", "Data 8,1\nData 1234\nData 5\n"},
    };
    for (const auto& d : different) {
        SCOPED_TRACE(d.what);
        writeFile(path, "Data 8,1\nData 1234\n");
        ReplacingFile file(path);
        file.write(d.bytes);
        EXPECT_FALSE(file.keepIfSame());
        file.commit();
        EXPECT_EQ(readFile(path), d.bytes);
    }

    ReplacingFile fresh(dir.file("new.txt"));  // nothing there to keep
    fresh.write("x");
    EXPECT_FALSE(fresh.keepIfSame());
    fresh.commit();
    EXPECT_EQ(readFile(dir.file("new.txt")), "x");

    const std::string big(ReplacingFile::SameBytesUpTo + 1, 'D');
    writeFile(path, big);
    const auto bigBefore = stamp(path);
    ReplacingFile large(path);
    large.write(big);
    EXPECT_FALSE(large.keepIfSame());
    large.commit();
    EXPECT_NE(stamp(path).st_ino, bigBefore.st_ino);
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

}  // namespace
}  // namespace quintarel
