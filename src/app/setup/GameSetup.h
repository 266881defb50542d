#pragma once

namespace furrow {

class Engine;

// What every run of the game does before its first scene: the named clips
// and pictures, and the advert layer (which asks for consent on a first start).
void PrepareGame(Engine& engine);

}  // namespace furrow
