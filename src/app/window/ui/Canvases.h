#pragma once

#include <vector>

namespace furrow {

class Canvas;
class Engine;
class WindowPictures;
class WindowQuads;

// Adds the canvases' UI to the overlay, lowest sort order first: images as
// their pictures tinted by their colour, or filled rectangles without one
// (either cut by the fill amount), text centred in its rectangle, and a
// highlight over the button under the mouse.
void AddCanvases(Engine& engine, std::vector<Canvas*> canvases, WindowPictures& pictures, WindowQuads& quads);

}  // namespace furrow
