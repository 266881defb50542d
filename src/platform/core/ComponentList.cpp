#include "platform/core/ComponentList.h"

#include <utility>

#include "platform/core/Component.h"

namespace furrow {

// First to last, as they were added.
ComponentList::~ComponentList() {
    for (value_type& component : *this) component.reset();
    FreeStorage();
}

void ComponentList::push_back(value_type component) {
    if (size_ == capacity_) {
        auto* grown = new value_type[size_t{capacity_} * 2];
        for (uint32_t i = 0; i < size_; ++i) grown[i] = std::move(Data()[i]);
        FreeStorage();
        more_ = grown;
        capacity_ *= 2;
    }
    Data()[size_++] = std::move(component);
}

// Ends whichever member of the union holds the storage now.
void ComponentList::FreeStorage() {
    if (InPlace()) {
        first_.~value_type();
    } else {
        delete[] more_;
    }
}

}  // namespace furrow
