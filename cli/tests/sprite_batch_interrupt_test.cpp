// A real batch of 10,000 sprites interrupted while it writes: the program
// ends by the signal, leaves no temporary file, and every listing it leaves
// is whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bmp_writer.h"
#include "fixtures.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;
namespace fs = std::filesystem;

// Ten thousand sprites give the child process enough work that the poll below can catch it after
// its first 20 listings and well before its last.
constexpr int Sprites = 10000;
constexpr int Kinds = 16;  // sprite i looks like sprite i % Kinds

// The name is "s" plus the index zero-padded to five digits, so index 42 gives "s00042"; the test
// reads the index back from characters 1 to 5 of each listing's name.
std::string spriteName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "s%05d", index);
    return name;
}

// Errors end the count rather than throw, so a folder the child has not made yet counts as 0
// listings while the loop below polls it.
std::size_t listingsIn(const fs::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        count += it->path().extension() == ".txt";
    return count;
}

class SpriteBatchInterrupt : public ::testing::TestWithParam<int> {
  protected:
    // Writes 16 noise bitmaps (seeds 2 to 17) cycled across all 10,000 files, then runs the
    // command in process on the first 16 alone to get each kind's reference listing; the ASSERT
    // stops the test if that run fails.
    void SetUp() override {
        std::vector<std::vector<std::uint8_t>> kinds;
        kinds.reserve(Kinds);
        for (int k = 0; k < Kinds; ++k)
            kinds.push_back(encodeBmp24(noiseBitmap(16, 16, static_cast<std::uint32_t>(k + 2))));
        for (int i = 0; i < Sprites; ++i)
            writeFile(dir.file(spriteName(i) + ".bmp"), kinds[static_cast<std::size_t>(i % Kinds)]);
        std::vector<std::string> words = {"direct", "--out-dir", dir.file("expected")};
        for (int k = 0; k < Kinds; ++k) words.push_back(dir.file(spriteName(k) + ".bmp"));
        ASSERT_EQ(WordsRunner{messages::Language::English}(words).status, 0);
        for (int k = 0; k < Kinds; ++k)
            expected.push_back(readFile(dir.file("expected/" + spriteName(k) + ".txt")));
    }

    TempDir dir;
    std::vector<std::string> expected;  // each kind's listing
};

TEST_P(SpriteBatchInterrupt, LeavesOnlyWholeListings) {
    const int signal = GetParam();
    // Names are relative because the child changes into the test's folder before exec.
    std::vector<std::string> words = {"quintarel", "direct", "--out-dir", "out"};
    for (int i = 0; i < Sprites; ++i) words.push_back(spriteName(i) + ".bmp");
    // The argv pointers are built before fork so the child does nothing between fork and execv but
    // reset signals and chdir; words must outlive the exec.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // A signal the test runner ignores would stay ignored across exec.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        // Exit code 127 marks a child that could not start the program, which then fails the
        // WIFSIGNALED check.
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        ::execv(QUINTAREL_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Interrupted once its first listings are written, well before its last.
    const fs::path out = dir.path() / "out";
    int raw = 0;
    bool ended = false;
    // Polls every 200 microseconds; waitpid with WNOHANG returns 0 while the child runs, and the
    // assignment records whether it was reaped, since a reaped pid must not be signalled.
    while (listingsIn(out) < 20 && !(ended = ::waitpid(pid, &raw, WNOHANG) == pid))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_FALSE(ended) << "the batch ended before it was interrupted";
    ::kill(pid, signal);
    // Blocking wait reaps the child and fills raw for the checks below.
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);

    // A child that caught the signal and then exited normally would fail here: it must end by the
    // signal itself.
    ASSERT_TRUE(WIFSIGNALED(raw));
    EXPECT_EQ(128 + WTERMSIG(raw), 128 + signal);  // 130 or 143 as a shell shows it
    std::size_t listings = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        // A name with this prefix is a temporary file the interrupted run left behind.
        EXPECT_FALSE(name.starts_with(".quintarel-")) << name;
        if (entry.path().extension() != ".txt") continue;
        ++listings;
        // Characters 1 to 5 of "s04517.txt" give 4517, whose kind is 4517 % 16 = 5.
        const int index = std::stoi(name.substr(1, 5));
        EXPECT_EQ(readFile(entry.path().string()),
                  expected[static_cast<std::size_t>(index % Kinds)])
            << name;
    }
    EXPECT_GE(listings, 20u);
    EXPECT_LT(listings, static_cast<std::size_t>(Sprites));
}

INSTANTIATE_TEST_SUITE_P(Signals, SpriteBatchInterrupt, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& signal) {
                             return signal.param == SIGINT ? "Int" : "Term";
                         });

}  // namespace
}  // namespace quintarel::cli
