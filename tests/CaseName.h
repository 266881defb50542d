#pragma once

#include <string>

namespace furrow::testing {

// Names each case of a table test by its `name` field, so that a failure
// says which row it was.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& test) const {
        return std::string(test.param.name);
    }
};

}  // namespace furrow::testing
