#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace furrow {

class SceneObject;

// The children of one object, in order. Most objects have none (every look
// of a field's patches), so an empty list is one null pointer; the count
// and the room are kept in the block that holds the children, ahead of them.
class ChildList {
public:
    using value_type = std::unique_ptr<SceneObject>;

    ChildList() = default;
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    size_t size() const { return block_ ? block_->size : 0; }
    std::span<const value_type> Items() const {
        if (!block_) return {};
        return {block_->Items(), block_->size};
    }
    const value_type& operator[](size_t index) const { return block_->Items()[index]; }

    void push_back(value_type child);
    // Takes the child out, the others keeping their order; null when it is not here.
    value_type Remove(const SceneObject& child);

private:
    struct Block {
        uint32_t size = 0;
        uint32_t capacity = 0;
        value_type* Items() const;
    };

    static Block* Allocate(uint32_t capacity);
    static void Free(Block* block);

    Block* block_ = nullptr;
};

}  // namespace furrow
