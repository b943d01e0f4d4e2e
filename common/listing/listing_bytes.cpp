/*
 * Implements three byte readers. SourceBytes reads a ByteSource at a moving offset. SpooledStream
 * copies a one-pass stream into a temporary file as it reads and replays that file after rewind.
 * RtfTextBytes puts a fresh RtfTextStream over another reader at each rewind.
 */
#include "listing_bytes.h"

#include <cstring>
#include <istream>
#include <string>

#include "listing_fault.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

std::size_t SourceBytes::read(char* into, std::size_t length) {
    const auto bytes = source_.read(offset_, length, scratch_);
    if (!bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
    offset_ += bytes.size();
    return bytes.size();
}

SpooledStream::~SpooledStream() {
    if (copy_) std::fclose(copy_);
}

std::size_t SpooledStream::fromStream(char* into, std::size_t length) {
    in_.read(into, static_cast<std::streamsize>(length));
    if (in_.bad()) throw PlatformError(messages::StreamReadError);
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got == 0) return 0;
    copied_ += got;
    // The limit is checked before the piece is written, so a refused piece is never copied.
    if (copied_ > most_)
        throwListingFault({}, messages::ListingStreamTooLong, {std::to_string(most_)});
    // The file is made at the first non-empty piece, so an empty stream has no copy and replaying
    // it reads 0 bytes.
    if (!copy_) copy_ = std::tmpfile();  // unlinked at once: nothing is left behind
    if (!copy_ || std::fwrite(into, 1, got, copy_) != got)
        throw PlatformError(messages::StreamWriteError);
    return got;
}

std::size_t SpooledStream::read(char* into, std::size_t length) {
    if (!replaying_) return fromStream(into, length);
    if (!copy_) return 0;
    const std::size_t got = std::fread(into, 1, length, copy_);
    if (got < length && std::ferror(copy_)) throw PlatformError(messages::StreamReadError);
    return got;
}

void SpooledStream::rewind() {
    if (!replaying_) {
        char rest[1 << 16];
        // Drains the rest of the stream into the copy under the same limit; later rewinds only
        // seek.
        while (fromStream(rest, sizeof rest) > 0) {
        }
        replaying_ = true;
    }
    // fflush reports a failed buffered write before the copy is read from its start.
    if (copy_ && (std::fflush(copy_) != 0 || std::fseek(copy_, 0, SEEK_SET) != 0))
        throw PlatformError(messages::StreamReadError);
}

RtfTextBytes::RtfTextBytes(ListingBytes& document) : document_(document) { rewind(); }

std::size_t RtfTextBytes::read(char* into, std::size_t length) { return text_->read(into, length); }

void RtfTextBytes::rewind() {
    document_.rewind();
    // A new stream is made each time, so RTF parsing starts again from the document's first byte.
    text_ = std::make_unique<RtfTextStream>(
        [this](char* into, std::size_t length) { return document_.read(into, length); });
}

}  // namespace quintarel
