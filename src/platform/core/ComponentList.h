#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace furrow {

class Component;

// The components of one object, in the order they were added. Most objects
// carry exactly one (every patch of a field is three such objects), so the
// first is kept in place and only a second one takes a block of its own; the
// place of the first then holds the block.
class ComponentList {
public:
    using value_type = std::unique_ptr<Component>;

    ComponentList() : first_() {}
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type* begin() { return Data(); }
    value_type* end() { return Data() + size_; }
    const value_type* begin() const { return Data(); }
    const value_type* end() const { return Data() + size_; }
    value_type& operator[](size_t index) { return Data()[index]; }
    const value_type& operator[](size_t index) const { return Data()[index]; }
    const value_type& at(size_t index) const {
        if (index >= size_) throw std::out_of_range("component index out of range");
        return Data()[index];
    }

    void push_back(value_type component);

private:
    bool InPlace() const { return capacity_ == 1; }
    value_type* Data() { return InPlace() ? &first_ : more_; }
    const value_type* Data() const { return InPlace() ? &first_ : more_; }
    void FreeStorage();

    union {
        value_type first_;  // while the capacity is one
        value_type* more_;  // new[]-ed, from the second component on
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

}  // namespace furrow
