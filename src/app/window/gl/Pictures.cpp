#include "app/window/gl/Pictures.h"

#include <memory>
#include <string>

#include <stb_image.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

// RGBA pixels, top row first, as a texture with mipmaps so that icons shown
// smaller than drawn stay smooth.
GLuint Upload(const unsigned char* pixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

WindowPictures::~WindowPictures() {
    for (const auto& [file, texture] : textures_) {
        if (texture) glDeleteTextures(1, &texture);
    }
}

GLuint WindowPictures::Texture(const Picture& picture, Engine& engine) {
    auto found = textures_.find(picture.file);
    if (found != textures_.end()) return found->second;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels(
        stbi_load(picture.file.c_str(), &width, &height, &channels, 4), &stbi_image_free);
    GLuint texture = 0;
    if (pixels) {
        texture = Upload(pixels.get(), width, height);
    } else {
        engine.ReportFault("picture \"" + picture.name + "\" (" + picture.file.string() +
                           ") cannot be read: " + stbi_failure_reason() + "; it is drawn as its image's colour");
    }
    textures_.emplace(picture.file, texture);
    return texture;
}

}  // namespace furrow
