#pragma once
// A tiny bitmap font so every generated picture can carry its own file name.
namespace gen {

constexpr int kGlyphW = 5, kGlyphH = 7;
constexpr int kAdvanceX = 6, kAdvanceY = 9;  // one column and two rows of space between glyphs

bool glyphPixel(char c, int x, int y);

}  // namespace gen
