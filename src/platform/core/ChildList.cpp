/*
 * Keeps an ordered, owning array of children in one allocation: a Block head, then its slots.
 * Every slot up to the capacity holds a constructed pointer, null beyond the size, so adding and
 * removing work by move assignment and Free destroys the whole capacity.
 */
#include "platform/core/ChildList.h"

#include <algorithm>
#include <new>

#include "platform/core/SceneObject.h"

namespace furrow {

ChildList::value_type* ChildList::Block::Items() const {
    // The children follow the block's head in the same allocation.
    static_assert(sizeof(Block) % alignof(value_type) == 0);
    auto* self = const_cast<Block*>(this);
    return std::launder(reinterpret_cast<value_type*>(reinterpret_cast<std::byte*>(self) + sizeof(Block)));
}

ChildList::Block* ChildList::Allocate(uint32_t capacity) {
    void* memory = ::operator new(sizeof(Block) + size_t{capacity} * sizeof(value_type));
    auto* block = new (memory) Block{0, capacity};
    std::uninitialized_value_construct_n(reinterpret_cast<value_type*>(static_cast<std::byte*>(memory) + sizeof(Block)),
                                         capacity);
    return block;
}

void ChildList::Free(Block* block) {
    if (!block) return;
    std::destroy_n(block->Items(), block->capacity);
    block->~Block();
    ::operator delete(static_cast<void*>(block));
}

// First to last, as a vector would.
ChildList::~ChildList() {
    if (!block_) return;
    // The children are destroyed here in order; Free then finds only null slots.
    for (uint32_t i = 0; i < block_->size; ++i) block_->Items()[i].reset();
    Free(block_);
}

void ChildList::push_back(value_type child) {
    if (!block_ || block_->size == block_->capacity) {
        uint32_t size = block_ ? block_->size : 0;
        // The first block has room for 2 and each later one for twice the size, so the capacity
        // runs 2, 4, 8.
        Block* grown = Allocate(std::max<uint32_t>(2, size * 2));
        for (uint32_t i = 0; i < size; ++i) grown->Items()[i] = std::move(block_->Items()[i]);
        grown->size = size;
        // The moves left the old slots null, so freeing their block destroys no child.
        Free(block_);
        block_ = grown;
    }
    block_->Items()[block_->size++] = std::move(child);
}

ChildList::value_type ChildList::Remove(const SceneObject& child) {
    if (!block_) return nullptr;
    value_type* first = block_->Items();
    value_type* last = first + block_->size;
    value_type* found = std::find_if(first, last, [&](const value_type& c) { return c.get() == &child; });
    if (found == last) return nullptr;
    value_type removed = std::move(*found);
    // Closes the gap: taking B out of A, B, C moves C into its slot and leaves the last slot null.
    std::move(found + 1, last, found);
    --block_->size;
    return removed;
}

}  // namespace furrow
