// A build without giflib (the browser edition): GIF files are refused as a
// format this build does not read.
#include "gif_frames.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

std::unique_ptr<FrameSource> openGif(ReadBytes) {
    throw PlatformError(messages::SignatureUnread, "GIF");
}

WorkingPicture readGif(ReadBytes, AlphaRule) {
    throw PlatformError(messages::SignatureUnread, "GIF");
}

}  // namespace quintarel
