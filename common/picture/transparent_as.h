#pragma once
// How a reader takes a pixel whose alpha is 0.

namespace quintarel {

// What a pixel whose alpha is 0 reads as. Stored: the colour under it, as if
// there were no alpha at all.
enum class TransparentAs { Stored, White, Black };

}  // namespace quintarel
