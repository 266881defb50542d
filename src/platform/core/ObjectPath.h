#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Engine;
class SceneObject;

// Finds "Root/Child/#2/Grandchild" among `roots`: names separated by "/",
// "#K" for child K (or root K). On failure returns null and says which
// segment was not found in `error`.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path, std::string* error);

// The scenario language's object paths: the above over every loaded scene,
// or starting with "$Class", "$Class.field", "$Class.field[K]" or "%Tag[K]".
SceneObject* ResolveObjectPath(Engine& engine, std::string_view path, std::string* error);

}  // namespace furrow
