#pragma once

#include <filesystem>
#include <map>

#include "app/window/gl/Gl.h"

namespace furrow {

class Engine;
struct Picture;

// The UI's pictures as GL textures, each file read once and shared by every
// image that shows it. Needs a current GL context.
class WindowPictures {
public:
    WindowPictures() = default;
    ~WindowPictures();
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    // The picture's texture, or 0 when its file cannot be read: that is
    // reported once, and the image is then drawn in its colour alone.
    GLuint Texture(const Picture& picture, Engine& engine);

private:
    std::map<std::filesystem::path, GLuint> textures_;
};

}  // namespace furrow
