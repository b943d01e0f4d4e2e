#pragma once
// quintarel itself run through a shell in a folder of the test's own, for
// tests of where -o and --out-dir may lead: a picture "pic.bmp" in it, and
// "run/" for what the program writes to its streams.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_writer.h"
#include "fixtures.h"
#include "run_words.h"

namespace quintarel::cli {

class OutputTargetsTest : public ::testing::Test {
  protected:
    OutputTargetsTest() {
        std::filesystem::create_directory(dir.file("run"));
        testing::writeFile(picture, encodeBmp24(testing::noiseBitmap(64, 8)));
    }
    // Runs `before` and then quintarel with `arguments` in one shell in the
    // test's folder, and waits for what `before` started in the background.
    Outcome shell(const std::string& arguments, const std::string& before = "") {
        const std::string command = "cd '" + dir.path().string() + "' || exit 99; " + before +
                                    " LC_ALL=ja_JP.UTF-8 " + QUINTAREL_CLI_PATH + " " + arguments +
                                    " >run/stdout 2>run/stderr; status=$?; wait; exit $status";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw),
                testing::readFile(dir.file("run/stdout")),
                testing::readFile(dir.file("run/stderr"))};
    }
    std::string listing() { return shell("direct pic.bmp").out; }

    testing::TempDir dir;
    const std::string picture = dir.file("pic.bmp");
};

}  // namespace quintarel::cli
