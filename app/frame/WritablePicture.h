#pragma once
// Pictures the game itself wrote into the writable directory (the photo, a cached poster) shown in
// place of a sprite's art. They are read fresh each time, never through the texture cache, so a
// file that was just rewritten shows as it is now.
#include <string>

struct SDL_Surface;

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

// Reads `file` from the writable directory as a texture of its own size (autoreleased: a sprite
// that shows it keeps it). A missing or unreadable file is logged and gives null.
eng::Texture* loadWritablePicture(const std::string& file);

// The pixels (RGBA32, taken over) just written to `file`: its next load takes them instead of
// reading the file again.
void keepWrittenPicture(const std::string& file, SDL_Surface* pixels);

// Reads `file` from the writable directory and stretches it over the sprite's current art, so the
// layout made for that art (its size, the children placed on it) holds whatever the picture's
// size. A missing or unreadable file is logged and leaves the sprite as it was; returns whether
// the picture is shown.
bool showWritablePicture(eng::Sprite* sprite, const std::string& file);
