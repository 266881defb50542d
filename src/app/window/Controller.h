#pragma once

#include <filesystem>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace furrow {

class Engine;

// Game controllers through SDL's GameController API: the right trigger
// drives on, the left one brakes and then reverses, the left stick steers
// and walks the driver, A brakes hard. Controllers come and go while the
// game runs; with none attached the other controls are left as they are.
class WindowController {
public:
    explicit WindowController(Engine& engine);
    ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // Adds the mappings of a file in SDL's own format (one controller a
    // line) and opens the controllers they make known. "" or what failed.
    std::string AddMappings(const std::filesystem::path& file);
    // Opens and closes controllers as they are attached and removed.
    void Handle(const SDL_Event& event);
    // Before each frame: the held controls from the controllers' state.
    void Apply();

private:
    void Open(int deviceIndex);

    Engine& engine_;
    bool started_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace furrow
