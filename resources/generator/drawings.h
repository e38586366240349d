#pragma once
// Pictures drawn by kind, for art that carries the game (a face, a maze, a letter to match, a
// tool's working end): a manifest line with draw=KIND gets the drawing of that kind on a clear
// picture of the line's size instead of the flat colour with its name. A new kind is one more
// registration in drawings.cpp.
#include <functional>
#include <string>

#include "generator.h"
#include "shapes.h"

namespace gen {

// Draws `e` onto `p`; false (with a message on stderr) when the line's values do not make sense.
using Drawing = std::function<bool(Picture& p, const Entry& e)>;

const Drawing* drawingFor(const std::string& kind);

// The flat colour a line's picture has (its color=, else one of its name's own).
Colour entryColour(const Entry& e);

}  // namespace gen
