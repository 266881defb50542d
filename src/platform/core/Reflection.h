#pragma once

// The one registry of component classes: their scene-settable fields and
// their public operations. The scene loader, event lists, buttons, scheduled
// calls and the scenario runner all look names up here and nowhere else.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

class Collider;
class Component;
class SceneObject;
class EventList;
struct AudioClip;
struct Picture;
struct ClassInfo;

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Color,
    Object, ComponentRef, AudioClip, Picture, EventList, Array
};

std::string_view KindName(FieldKind kind);

// What a field holds, one descriptor per C++ type.
struct FieldType {
    FieldKind kind;
    // ComponentRef: the class referred to (resolved lazily: classes register
    // in any order).
    std::type_index componentType = typeid(void);
    // ComponentRef: read and write a `T*` member through a Component*.
    Component* (*getRef)(const void* field) = nullptr;
    bool (*setRef)(void* field, Component* value) = nullptr;  // false: wrong class
    // Array: the element type and the vector operations.
    const FieldType* element = nullptr;
    size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, size_t count) = nullptr;
    void* (*at)(void* field, size_t index) = nullptr;
    // A new default value, for fields read and written by copy (properties).
    std::shared_ptr<void> (*make)() = nullptr;
    // Assigns one value of this type to another (copies of built objects).
    void (*copy)(void* to, const void* from) = nullptr;

    const ClassInfo* ComponentClass() const;
    std::string Describe() const;  // "float", "array of Text", ...
};

template <class T>
const FieldType& FieldTypeOf();

// A field is either a plain member (address) or a property computed by a
// getter and a setter that exchange a value of the field's type.
struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void* instance)> address;
    std::function<void(void* instance, void* out)> get;
    std::function<void(void* instance, const void* in)> set;

    template <class T>
    T Read(void* instance) const {
        if (address) return *static_cast<T*>(address(instance));
        T value{};
        get(instance, &value);
        return value;
    }
    template <class T>
    void Write(void* instance, const T& value) const {
        if (address) {
            *static_cast<T*>(address(instance)) = value;
        } else {
            set(instance, &value);
        }
    }
};

enum class ArgumentKind { None, Bool, Int, Float, String, Object, AudioClip };
std::string_view KindName(ArgumentKind kind);

using Argument = std::variant<std::monostate, bool, int32_t, float, std::string, SceneObject*, const AudioClip*>;

struct OperationInfo {
    std::string name;
    ArgumentKind argument;
    std::function<void(void* instance, const Argument&)> invoke;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // components only
    // The engine puts it on its own object; scene files may not.
    bool engineOnly = false;
    // The class or a base of it overrides OnTriggerStay: the physics layer
    // calls the stay step only on these, as the engine's step lists skip
    // classes that do not override a step.
    bool receivesTriggerStay = false;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // What a scene must supply beyond well-formed values (a tractor list
    // whose tractors all drive, say): each problem found is a scene fault.
    std::vector<std::function<void(void* instance, std::vector<std::string>& problems)>> checks;
    // The engine steps (bits as in Component's) that a component of this
    // class was seen not to override: later components of the class never
    // join those steps' lists, so a field of patches does not fill them only
    // to empty them on the first frame.
    mutable std::atomic<uint8_t> skippedSteps{0};

    const ClassInfo* Base() const;
    // Own fields first, then the base class's.
    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    bool IsA(const ClassInfo& other) const;
};

class ClassRegistry {
public:
    static ClassRegistry& Get();
    void Add(std::unique_ptr<ClassInfo> info);
    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    std::vector<const ClassInfo*> All() const;

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string_view, const ClassInfo*> byName_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

template <class T>
const ClassInfo& ClassOf() {
    static const ClassInfo* info = ClassRegistry::Get().Find(std::type_index(typeid(T)));
    if (!info) throw std::logic_error(std::string("class not registered: ") + typeid(T).name());
    return *info;
}

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <class T>
constexpr FieldKind ScalarKind() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<T, SceneObject*>) return FieldKind::Object;
    else if constexpr (std::is_same_v<T, const AudioClip*>) return FieldKind::AudioClip;
    else if constexpr (std::is_same_v<T, const Picture*>) return FieldKind::Picture;
    else if constexpr (std::is_same_v<T, EventList>) return FieldKind::EventList;
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>)
        return FieldKind::ComponentRef;
    else static_assert(sizeof(T) == 0, "this type cannot be a scene field");
}

template <class Arg>
constexpr ArgumentKind ArgumentKindOf() {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<A, int32_t>) return ArgumentKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::String;
    else if constexpr (std::is_same_v<A, SceneObject*>) return ArgumentKind::Object;
    else if constexpr (std::is_same_v<A, const AudioClip*>) return ArgumentKind::AudioClip;
    else static_assert(sizeof(A) == 0, "operations take a flag, an int, a float, a string, an object or a clip");
}

template <class Arg>
std::remove_cvref_t<Arg> ArgumentAs(const Argument& argument) {
    using A = std::remove_cvref_t<Arg>;
    return std::get<A>(argument);
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType t{};
        t.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        t.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
        if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            t.kind = FieldKind::Array;
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* f) { return static_cast<const T*>(f)->size(); };
            t.resize = [](void* f, size_t n) { static_cast<T*>(f)->resize(n); };
            t.at = [](void* f, size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
        } else {
            t.kind = detail::ScalarKind<T>();
            if constexpr (detail::ScalarKind<T>() == FieldKind::ComponentRef) {
                using C = std::remove_pointer_t<T>;
                t.componentType = typeid(C);
                t.getRef = [](const void* f) -> Component* { return *static_cast<C* const*>(f); };
                t.setRef = [](void* f, Component* value) {
                    C* typed = dynamic_cast<C*>(value);
                    if (value && !typed) return false;
                    *static_cast<C**>(f) = typed;
                    return true;
                };
            }
        }
        return t;
    }();
    return type;
}

namespace detail {

// One step into a part of an object: a data member or an accessor that
// returns a reference, then the steps after it.
template <class Part, class Step, class... Rest>
decltype(auto) Follow(Part& part, Step step, Rest... rest) {
    auto& next = std::invoke(step, part);
    if constexpr (sizeof...(Rest) == 0) {
        return next;
    } else {
        return Follow(next, rest...);
    }
}

}  // namespace detail

// Builds the table of one class. Used in the class's own source file:
//
//   const ClassRegistration<Fields> registration("Fields", [](auto& c) {
//       c.Field("counnt", &Fields::counnt);
//       c.Operation("StartWork", &Fields::StartWork);
//   });
//
// A class whose work is done by parts it owns names the part first, so the
// data name binds to the part's own member, written once here:
//
//   c.Field("ENV", &ActivityManager::Setup, &LevelSetup::environment);
//   c.Operation("Pause", &ActivityManager::Outcome, &MissionOutcome::Pause);
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class Base>
    ClassBuilder& BaseClass() {
        static_assert(std::is_base_of_v<Base, T>);
        info_.baseType = typeid(Base);
        return *this;
    }

    template <class M>
    ClassBuilder& Field(std::string name, M T::*member) {
        info_.fields.push_back(FieldInfo{std::move(name), &FieldTypeOf<M>(),
                                         [member](void* instance) -> void* { return &(Self(instance)->*member); },
                                         nullptr, nullptr});
        return *this;
    }

    // A member of a part (of a part...): each step a data member or an
    // accessor returning a reference, the last one the field itself.
    template <class First, class... Rest>
        requires(sizeof...(Rest) > 0)
    ClassBuilder& Field(std::string name, First first, Rest... rest) {
        using M = std::remove_reference_t<decltype(detail::Follow(std::declval<T&>(), first, rest...))>;
        info_.fields.push_back(FieldInfo{std::move(name), &FieldTypeOf<M>(),
                                         [first, rest...](void* instance) -> void* {
                                             return &detail::Follow(*Self(instance), first, rest...);
                                         },
                                         nullptr, nullptr});
        return *this;
    }

    template <class V>
    ClassBuilder& Property(std::string name, std::function<V(T&)> get, std::function<void(T&, const V&)> set) {
        info_.fields.push_back(FieldInfo{
            std::move(name), &FieldTypeOf<V>(), nullptr,
            [get](void* instance, void* out) { *static_cast<V*>(out) = get(*Self(instance)); },
            [set](void* instance, const void* in) { set(*Self(instance), *static_cast<const V*>(in)); }});
        return *this;
    }

    template <class C>
    ClassBuilder& Operation(std::string name, void (C::*operation)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(OperationInfo{
            std::move(name), ArgumentKind::None,
            [operation](void* instance, const Argument&) { (Self(instance)->*operation)(); }});
        return *this;
    }

    template <class C, class Arg>
    ClassBuilder& Operation(std::string name, void (C::*operation)(Arg)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(OperationInfo{
            std::move(name), detail::ArgumentKindOf<Arg>(), [operation](void* instance, const Argument& argument) {
                (Self(instance)->*operation)(detail::ArgumentAs<Arg>(argument));
            }});
        return *this;
    }

    // An operation of a part: `part` is a data member or an accessor
    // returning a reference.
    template <class Part, class C>
    ClassBuilder& Operation(std::string name, Part part, void (C::*operation)()) {
        static_assert(std::is_base_of_v<C, PartOf<Part>>);
        info_.operations.push_back(OperationInfo{
            std::move(name), ArgumentKind::None, [part, operation](void* instance, const Argument&) {
                (std::invoke(part, *Self(instance)).*operation)();
            }});
        return *this;
    }

    template <class Part, class C, class Arg>
    ClassBuilder& Operation(std::string name, Part part, void (C::*operation)(Arg)) {
        static_assert(std::is_base_of_v<C, PartOf<Part>>);
        info_.operations.push_back(
            OperationInfo{std::move(name), detail::ArgumentKindOf<Arg>(),
                          [part, operation](void* instance, const Argument& argument) {
                              (std::invoke(part, *Self(instance)).*operation)(detail::ArgumentAs<Arg>(argument));
                          }});
        return *this;
    }

    // A component class only the engine itself creates.
    ClassBuilder& EngineOnly() {
        info_.engineOnly = true;
        return *this;
    }

    // A check of what the scene supplies, run once the scene is read whole.
    ClassBuilder& Check(std::function<void(T&, std::vector<std::string>&)> check) {
        info_.checks.push_back(
            [check](void* instance, std::vector<std::string>& problems) { check(*Self(instance), problems); });
        return *this;
    }

    // Instances of component classes are passed around as Component*;
    // anything else as a pointer to itself.
    static T* Self(void* instance) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(instance));
        } else {
            return static_cast<T*>(instance);
        }
    }

private:
    template <class Part>
    using PartOf = std::remove_reference_t<std::invoke_result_t<Part, T&>>;

    ClassInfo& info_;
};

namespace detail {
// Named through the class, the step has the type of the class that last
// overrode it; one it cannot name (overridden out of reach) counts as overridden.
template <class T>
constexpr bool OverridesTriggerStay() {
    if constexpr (requires { &T::OnTriggerStay; }) {
        return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    } else {
        return true;
    }
}
}  // namespace detail

template <class T>
struct ClassRegistration {
    template <class Describe>
    ClassRegistration(std::string name, Describe describe) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info->isComponent = true;
            info->receivesTriggerStay = detail::OverridesTriggerStay<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                info->create = [] { return std::unique_ptr<Component>(new T()); };
            }
        }
        ClassBuilder<T> builder(*info);
        describe(builder);
        ClassRegistry::Get().Add(std::move(info));
    }
};

}  // namespace furrow
