// Writes the folder of sprites that scripts/run-benchmarks times batches on:
// COUNT sprites of 16 x 16 pixels, each of a few colours, as 24-bit BMPs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bmp_writer.h"
#include "file_writer.h"
#include "fixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sprite_folder FOLDER COUNT\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    // One picture's bytes serve every file: the batch's cost is in the files, not their pixels.
    const auto bytes = quintarel::encodeBmp24(quintarel::testing::noiseBitmap(16, 16, 12));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/sprite%05d.bmp", i);
        quintarel::writeFileReplacing(folder + name,
                                      {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    return 0;
}
