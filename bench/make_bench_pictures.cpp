// Writes the pictures that scripts/run-benchmarks times the command line on:
// 4096 x 4096 of noise (all colours), and of 256 colours.
#include <cstdio>
#include <string>

#include "bmp_writer.h"
#include "file_writer.h"
#include "fixtures.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const auto write = [&](const std::string& name, const quintarel::WorkingPicture& picture) {
        const auto bytes = quintarel::encodeBmp24(picture);
        quintarel::writeFileReplacing(folder + "/" + name,
                                      {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    };
    write("noise4096.bmp", quintarel::testing::noiseBitmap(4096, 4096));
    write("colours256_4096.bmp", quintarel::testing::noiseBitmap(4096, 4096, 256));
    return 0;
}
