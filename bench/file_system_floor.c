/* The file system's floor for a batch, on one thread and without an
 * interpreter: read each input, write a listing of SIZE bytes under a
 * temporary name and rename it into place, one file after another.
 * Usage: file_system_floor OUT_DIR SIZE INPUT... */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char* what, const char* path) {
    fprintf(stderr, "file_system_floor: %s %s: %s\n", what, path, strerror(errno));
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: file_system_floor OUT_DIR SIZE INPUT...\n", stderr);
        return 2;
    }
    const char* outDir = argv[1];
    const size_t size = strtoul(argv[2], NULL, 10);
    if (mkdir(outDir, 0777) != 0 && errno != EEXIST) return fail("mkdir", outDir);
    char* listing = malloc(size + 1);
    static char input[1 << 16];
    if (listing == NULL) return 1;
    memset(listing, '0', size);
    char name[4096];
    char temporary[4096];
    for (int i = 3; i < argc; ++i) {
        const int in = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (in < 0) return fail("open", argv[i]);
        while (read(in, input, sizeof input) > 0) {
        }
        close(in);
        const char* base = strrchr(argv[i], '/');
        base = base == NULL ? argv[i] : base + 1;
        const char* dot = strrchr(base, '.');
        const int stem = (int)(dot == NULL ? strlen(base) : (size_t)(dot - base));
        snprintf(name, sizeof name, "%s/%.*s.txt", outDir, stem, base);
        snprintf(temporary, sizeof temporary, "%s/.floor-%.*s", outDir, stem, base);
        const int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) return fail("open", temporary);
        if (write(out, listing, size) != (ssize_t)size) return fail("write", temporary);
        if (close(out) != 0) return fail("close", temporary);
        if (rename(temporary, name) != 0) return fail("rename", name);
    }
    free(listing);
    return 0;
}
