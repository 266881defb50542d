/*
 * Destroys the components in the order they were added and moves them to a larger block when the
 * list is full.
 */
#include "platform/core/ComponentList.h"

#include <utility>

#include "platform/core/Component.h"

namespace furrow {

// First to last, as they were added.
ComponentList::~ComponentList() {
    for (value_type& component : *this) component.reset();
}

void ComponentList::push_back(value_type component) {
    if (size_ == capacity_) {
        auto grown = std::make_unique<value_type[]>(capacity_ * 2);
        // Items move before `more_` is replaced, because Data() must still find the old storage.
        // Capacity goes 1, 2, 4.
        for (uint32_t i = 0; i < size_; ++i) grown[i] = std::move(Data()[i]);
        more_ = std::move(grown);
        capacity_ *= 2;
    }
    Data()[size_++] = std::move(component);
}

}  // namespace furrow
