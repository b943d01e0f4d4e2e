#pragma once
// Number texts looked up instead of made: every colour word's four
// hexadecimal digits, or the texts of a small set of values. The tables are
// filled by writeNumberText, so they always say what it says.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "number_text.h"

namespace quintarel {

// The four hexadecimal digits of each of the 65536 colour words.
class HexWordTexts {
  public:
    // Made once, on first use; safe from several threads.
    static const HexWordTexts& get();

    // Writes the word's four digits at `out` and returns their end.
    char* write(char* out, std::uint16_t word) const {
        std::memcpy(out, texts_[word].data(), 4);
        return out + 4;
    }

  private:
    HexWordTexts();
    std::vector<std::array<char, 4>> texts_;
};

// The number texts of values 0 to count-1 mapped through `valueOf`, each as
// writeNumberText gives it.
class NumberTexts {
  public:
    struct Entry {
        char text[MaxNumberTextLength];
        std::uint8_t length;
    };

    template <typename ValueOf>
    NumberTexts(std::size_t count, ValueOf valueOf, int minDigits, bool hexadecimal)
        : entries_(count) {
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            char* end = writeNumberText(e.text, valueOf(i), minDigits, hexadecimal);
            e.length = static_cast<std::uint8_t>(end - e.text);
        }
    }

    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    std::size_t size() const { return entries_.size(); }
    // The length every text has, or 0 when they differ (or there are none).
    std::size_t commonLength() const;

  private:
    std::vector<Entry> entries_;
};

}  // namespace quintarel
