#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextFit.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A font whose every character is half as wide as the line is tall.
float HalfWidth(std::string_view line, float size) { return static_cast<float>(line.size()) * size * 0.5f; }

struct FitCase {
    const char* name;
    const char* text;
    Vector2 box;
    float size;
    std::vector<std::string> lines;
    float fittedSize;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class TextFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFit, BreaksBetweenWordsAndShrinksOnlyWhenItMust) {
    const FitCase& c = GetParam();
    FittedText fitted = FitText(c.text, c.box, c.size, 6, HalfWidth);
    EXPECT_EQ(fitted.lines, c.lines);
    EXPECT_NEAR(fitted.size, c.fittedSize, 0.01f);
}

// At size 10 a character is 5 wide: a 100-wide box holds 20 a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFit,
    ::testing::Values(FitCase{"FitsOnOneLine", "Board your tractor", {100, 20}, 10, {"Board your tractor"}, 10},
                      FitCase{"BreaksAtTheLastWordThatFits", "Drive your tractor to the field", {100, 30}, 10,
                              {"Drive your tractor", "to the field"}, 10},
                      FitCase{"KeepsItsOwnLineBreaks", "Mission\nfailed", {100, 30}, 10, {"Mission", "failed"}, 10},
                      // Three lines at 10 need 30: in 25 it shrinks one step, to 9.2,
                      // where 21 characters fit a line and two lines do.
                      FitCase{"ShrinksWhenTheLinesRunPastTheBottom", "Drive your tractor to the field and plough",
                              {100, 25}, 10, {"Drive your tractor to", "the field and plough"}, 9.2f},
                      FitCase{"ShrinksAWordWiderThanTheBox", "Congratulations", {50, 20}, 10, {"Congratulations"}, 6.59f},
                      FitCase{"StopsAtTheSmallestSize", "Congratulations", {10, 20}, 10, {"Congratulations"}, 6},
                      FitCase{"LeavesNothingAsNothing", "", {100, 20}, 10, {""}, 10}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
