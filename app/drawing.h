#pragma once

// Drawing a whole frame, the playfield and text from the digit strip.

#include <cstdint>
#include <string_view>

namespace medivox {

// The digit strip's characters, in its order.
inline constexpr std::string_view DigitGlyphs = "0123456789.:/-";

// Writes `text` from the digit strip, its top left at (x, y), `height` pixels tall, tinted by
// `colour`. Other characters (a space, say) leave a gap. Returns the width taken.
float DrawDigits(std::string_view text, float x, float y, float height,
                 std::uint32_t colour = 0xFFFFFFFF);
float DigitsWidth(std::string_view text, float height);

// The current screen's quads, then the pointer on top.
void DrawScreen();
// One whole frame: clear, DrawScreen, present.
int DrawFrame();
void DrawPlayfield();

}  // namespace medivox
