#include "picture_batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "bmp_writer.h"
#include "fixtures.h"
#include "platform_error.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// An error no command foresees fails its own picture, in order, and the
// other pictures are still listed: on standard output, into one file per
// picture, and spread over threads.
TEST(PictureBatch, AnUnexpectedErrorFailsItsPictureOnly) {
    TempDir dir;
    const std::vector<std::string> pictures = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    const BatchOutputs toFolder{.output = {}, .outDir = dir.file("out"), .rtf = false};
    for (const auto& outputs : {BatchOutputs{}, toFolder}) {
        for (const auto language : {messages::Language::English, messages::Language::Japanese}) {
            std::mutex mutex;
            std::vector<std::string> listed;
            const ListOnePicture listOne = [&](const std::string& picture,
                                               const std::optional<std::string>&,
                                               std::ostream&) -> std::optional<std::string> {
                if (picture == "b.bmp") throw std::logic_error("vector::at");
                if (picture == "c.bmp") throw 7;
                const std::lock_guard lock(mutex);
                listed.push_back(picture);
                return std::nullopt;
            };
            std::ostringstream out, err;
            EXPECT_EQ(runPictureBatch(pictures, outputs, language, listOne, out, err), 1);
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, (std::vector<std::string>{"a.bmp", "d.bmp"}));
            EXPECT_EQ(err.str(), language == messages::Language::English
                                     ? "quintarel: b.bmp: unexpected error (vector::at)\n"
                                       "quintarel: c.bmp: unexpected error (?)\n"
                                     : "quintarel: b.bmp: 予期しないエラーです (vector::at)\n"
                                       "quintarel: c.bmp: 予期しないエラーです (?)\n");
        }
    }
}

// When no thread can be started (each would take a 1 GB stack under a
// 500 MB address space), a batch into a folder is run in order and writes
// every file, instead of ending the program.
TEST(PictureBatch, WithoutThreadsTheBatchRunsInOrder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    TempDir dir;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        writeFile(dir.file(name), encodeBmp24(filledBitmap(8, 1, Red)));
    const std::string command = "cd '" + dir.path().string() +
                                "' && ulimit -s 1000000 && ulimit -v 500000 && LC_ALL=C exec " +
                                QUINTAREL_CLI_PATH + " direct --out-dir out a.bmp b.bmp c.bmp";
    const int raw = std::system(("sh -c \"" + command + "\" 2>" + dir.file("stderr")).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(dir.file("stderr")), "");
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("out/") + name + ".txt"))) << name;
#endif
}

}  // namespace
}  // namespace quintarel::cli
