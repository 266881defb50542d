/*
 * Keeps one GL texture for each picture file. The first request for a path reads, decodes and
 * uploads it, and later ones get the same texture from the map. The GL context must be current for
 * a first request and again when the object is destroyed.
 */
#include "app/window/gl/Pictures.h"

#include <string>

#include "app/window/gl/PictureFile.h"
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
    // The alignment is context state that another upload may have changed. RGBA rows are multiples
    // of four bytes (three pixels take 12), so 4 adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Without the smaller levels the mipmap filter below would leave the texture incomplete.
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
    // The game's pictures are read within its data folder; a test's own, where they are.
    const std::filesystem::path& project = engine.Options().projectDir;
    PictureRead read = project.empty()
                           ? ReadPictureFile(picture.file, picture.file.string())
                           : ReadPictureFile(picture.file, "assets/pictures/" + picture.file.filename().string(),
                                             project / "assets");
    GLuint texture = 0;
    if (read.pixels) {
        texture = Upload(read.pixels->rgba.data(), read.pixels->width, read.pixels->height);
    } else {
        engine.ReportFault(read.fault + "; the picture \"" + picture.name + "\" is drawn as its image's colour");
    }
    // A failure is stored as 0 too, so the file is not read again and its fault not reported each
    // time the image is drawn.
    textures_.emplace(picture.file, texture);
    return texture;
}

}  // namespace furrow
