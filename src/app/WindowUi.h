#pragma once

#include <vector>

namespace furrow {

class Canvas;
class Engine;
class WindowQuads;

// Adds the canvases' UI to the overlay, lowest sort order first: images as
// filled rectangles (cut by their fill amount), text centred in its
// rectangle, and a highlight over the button under the mouse.
void AddCanvases(Engine& engine, std::vector<Canvas*> canvases, WindowQuads& quads);

}  // namespace furrow
