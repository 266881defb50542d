#pragma once

namespace furrow {

class Engine;
class WindowQuads;

// Adds every active canvas's UI to the overlay, lowest sort order first:
// images as filled rectangles (cut by their fill amount), text centred in
// its rectangle, and a highlight over the button under the mouse.
void AddCanvases(Engine& engine, WindowQuads& quads);

}  // namespace furrow
