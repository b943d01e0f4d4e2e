/*
 * POSIX side of readable::Look, readError and readHead. stat gives the look, access gives the read
 * permission, and open with one read gives the first bytes. Failures come back as errno values,
 * which readable_file turns into messages.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "readable_file_system.h"

namespace quintarel::readable {

Look lookAt(const std::string& fileName) {
    struct stat status {};
    Look look;
    look.there = ::stat(fileName.c_str(), &status) == 0;
    look.error = look.there ? 0 : errno;
    look.folder = look.there && S_ISDIR(status.st_mode);
    look.regular = look.there && S_ISREG(status.st_mode);
    return look;
}

int readError(const std::string& fileName) {
    return ::access(fileName.c_str(), R_OK) == 0 ? 0 : errno;
}

long readHead(const std::string& fileName, char* head, std::size_t size, int& error) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer, and O_CLOEXEC keeps the
    // descriptor out of any child process started meanwhile.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const ssize_t got = ::read(fd, head, size);
    ::close(fd);
    return got < 0 ? 0 : got;  // a failed read tells nothing of the kind
}

}  // namespace quintarel::readable
