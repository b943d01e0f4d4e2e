#include "shared_sync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

std::unique_ptr<ReplacingFile> written(const std::string& path, std::string_view bytes) {
    auto file = std::make_unique<ReplacingFile>(path);
    file->write(bytes);
    return file;
}

// What each file's outcome said: "ok", the failure's text, or nothing yet.
struct Outcomes {
    std::vector<std::optional<std::string>> said;
    SharedSync::Outcome of(std::size_t i) {
        if (said.size() <= i) said.resize(i + 1);
        return [this, i](const std::exception_ptr& failure) {
            if (!failure) {
                said[i] = "ok";
                return;
            }
            try {
                std::rethrow_exception(failure);
            } catch (const PlatformError& error) {
                said[i] = error.what();
            }
        };
    }
};

// Files wait, the targets untouched, until their group is full or flushed;
// then each replaces its target whole, with the old file's mode, and no
// temporary is left. Given up, they leave every target as it was.
TEST(SharedSync, ReplacesTargetsOnlyWhenTheGroupIsCommitted) {
    TempDir dir;
    const std::vector<std::string> names = {dir.file("a.txt"), dir.file("b.txt"),
                                            dir.file("c.txt")};
    for (const auto& name : names) writeFile(name, "old " + name);
    ::chmod(names[1].c_str(), 0600);
    Outcomes outcomes;
    {
        SharedSync sync(2);
        auto a = written(names[0], "new a");
        ASSERT_TRUE(a->replacesAFile());
        sync.add(std::move(a), outcomes.of(0));
        EXPECT_EQ(readFile(names[0]), "old " + names[0]);  // waiting
        EXPECT_FALSE(outcomes.said[0]);
        sync.add(written(names[1], "new b"), outcomes.of(1));  // fills the group
        EXPECT_EQ(readFile(names[0]), "new a");
        EXPECT_EQ(readFile(names[1]), "new b");
        sync.add(written(names[2], "new c"), outcomes.of(2));
        EXPECT_EQ(readFile(names[2]), "old " + names[2]);
        sync.flush();
        EXPECT_EQ(readFile(names[2]), "new c");
        sync.add(written(names[2], "given up"), outcomes.of(3));
    }  // not flushed: given up
    EXPECT_EQ(readFile(names[2]), "new c");
    EXPECT_EQ(outcomes.said, (std::vector<std::optional<std::string>>{"ok", "ok", "ok", {}}));
#if !defined(_WIN32)  // Windows keeps attributes, not modes
    EXPECT_EQ(std::filesystem::status(names[1]).permissions(), std::filesystem::perms(0600));
#endif
    EXPECT_EQ(entriesIn(dir.path()), 3u);
}

// A file that cannot be put in place fails alone: its target stays, the
// others of its group replace theirs.
TEST(SharedSync, AFailureIsThatFilesAlone) {
    TempDir dir;
    const auto good = dir.file("good.txt"), bad = dir.file("bad.txt");
    writeFile(good, "old");
    writeFile(bad, "old");
    Outcomes outcomes;
    SharedSync sync;
    sync.add(written(bad, "new"), outcomes.of(0));
    sync.add(written(good, "new"), outcomes.of(1));
    // The target turns into a folder with something in it: the rename fails.
    std::filesystem::remove(bad);
    std::filesystem::create_directory(bad);
    writeFile(bad + "/kept", "kept");
    sync.flush();
    EXPECT_EQ(outcomes.said[0], "ﾌｧｲﾙ " + bad + " を作成できません");
    EXPECT_EQ(outcomes.said[1], "ok");
    EXPECT_EQ(readFile(bad + "/kept"), "kept");
    EXPECT_EQ(readFile(good), "new");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// Several threads add at once; every file is committed once.
TEST(SharedSync, TakesFilesFromSeveralThreads) {
    TempDir dir;
    constexpr int Threads = 4, Each = 40;
    for (int i = 0; i < Threads * Each; ++i) writeFile(dir.file(std::to_string(i)), "old");
    std::vector<int> told(Threads * Each, 0);
    {
        SharedSync sync(16);
        std::vector<std::thread> threads;
        threads.reserve(Threads);
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                for (int k = 0; k < Each; ++k) {
                    const int i = t * Each + k;
                    sync.add(written(dir.file(std::to_string(i)), std::to_string(i)),
                             [&told, i](const std::exception_ptr& failure) {
                                 told[static_cast<std::size_t>(i)] += failure ? 100 : 1;
                             });
                }
            });
        for (auto& thread : threads) thread.join();
        sync.flush();
    }
    for (int i = 0; i < Threads * Each; ++i) {
        EXPECT_EQ(told[static_cast<std::size_t>(i)], 1) << i;
        EXPECT_EQ(readFile(dir.file(std::to_string(i))), std::to_string(i));
    }
    EXPECT_EQ(entriesIn(dir.path()), static_cast<std::size_t>(Threads * Each));
}

}  // namespace
}  // namespace quintarel
