/*
 * Answers whether an implement works a patch tag, and checks a table of implement rows. The check
 * gathers problems instead of stopping at the first, so an empty list means that no row failed it.
 */
#include "gameplay/Implements.h"

#include <algorithm>
#include <iterator>

namespace furrow {

bool Implement::Works(std::string_view tag) const {
    return std::any_of(works.begin(), works.end(), [tag](const PatchKind* kind) { return kind->tag == tag; });
}

std::vector<std::string> ImplementTableProblems(std::span<const Implement> implements) {
    std::vector<std::string> problems;
    for (const Implement& implement : implements) {
        const std::string row = "implement \"" + std::string(implement.name) + "\"";
        for (const PatchKind* kind : implement.works) {
            // Kinds are matched by address, not by tag: a separate PatchKind with a known tag is
            // still reported.
            if (std::find(std::begin(kPatchKinds), std::end(kPatchKinds), kind) == std::end(kPatchKinds)) {
                problems.push_back(row + " works \"" + std::string(kind->tag) +
                                   "\" patches, which field work does not know");
            }
        }
        // Only implements that work some patch need a pattern; one with an empty works list passes
        // without it.
        if (!implement.works.empty() && !implement.pattern) {
            problems.push_back(row + " works a field but has no autopilot pattern");
        }
    }
    return problems;
}

}  // namespace furrow
