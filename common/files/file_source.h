#pragma once
// A picture file opened for reading in pieces: nothing of it is held in
// memory but what a decoder asks for.

#include <cstdint>
#include <string>

#include "byte_source.h"

namespace quintarel {

class FileSource final : public ByteSource {
  public:
    // Throws PlatformError(CannotOpen) for anything but a regular file that
    // can be opened for reading.
    explicit FileSource(const std::string& fileName);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t size() const override { return size_; }
    // A file that has shrunk since it was opened gives fewer bytes; a failed
    // read throws PlatformError(StreamReadError).
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t length,
                                       std::vector<std::uint8_t>& scratch) override;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace quintarel
