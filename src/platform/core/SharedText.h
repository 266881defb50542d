#pragma once

#include <string>
#include <string_view>

namespace furrow {

// A text from a small vocabulary that many objects name (a tag, a material,
// a mesh): each distinct text is kept once for the life of the program and
// an object holds only a pointer to it, which a field of patches, each naming
// the same few, makes worth it. Reads like a constant string.
class SharedText {
public:
    SharedText() : text_(&Kept("")) {}
    SharedText(std::string_view text) : text_(&Kept(text)) {}
    SharedText(const char* text) : text_(&Kept(text)) {}
    SharedText(const std::string& text) : text_(&Kept(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    operator std::string_view() const { return *text_; }
    bool empty() const { return text_->empty(); }
    size_t size() const { return text_->size(); }

    friend bool operator==(const SharedText& a, std::string_view b) { return *a.text_ == b; }

private:
    // The one copy of a text. Scenes load on a worker thread, so it locks.
    static const std::string& Kept(std::string_view text);

    const std::string* text_;
};

}  // namespace furrow
