#include "mechanics/TypeWriterEffect.h"

#include <charconv>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<TypeWriterEffect> registration("TypeWriterEffect", [](auto& c) {
    c.Field("delay", &TypeWriterEffect::delay);
    c.Field("LevelStatement", &TypeWriterEffect::LevelStatement);
    c.Field("currentText", &TypeWriterEffect::currentText);
    c.Check([](TypeWriterEffect& typing, std::vector<std::string>& problems) {
        if (!typing.Object().template GetComponent<Text>()) {
            problems.push_back("TypeWriterEffect needs a Text on its own object to type into");
        }
    });
});

// Where each letter ends, in bytes: a letter written in several bytes is
// revealed whole.
std::vector<size_t> LetterEnds(const std::string& text) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); ++i) {
        bool continues = i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (!continues) ends.push_back(i + 1);
    }
    return ends;
}

// A pause written as 0.1 in the scene is held as the float just above 0.1;
// waiting on that would take a frame more at 60 frames a second, so the
// wait is on the decimal value as written.
double AsWritten(float seconds) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace

TypeWriterEffect* TypeWriterEffect::instance(Engine& engine) { return engine.Current<TypeWriterEffect>(); }

void TypeWriterEffect::OnCreated() {
    GetEngine().SetCurrent(this);
    label_ = Object().GetComponent<Text>();
}

void TypeWriterEffect::OnFirstRun() { StartRoutine(ShowText(LevelStatement)); }

void TypeWriterEffect::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

Routine TypeWriterEffect::ShowText(std::string text) {
    std::vector<size_t> ends = LetterEnds(text);
    ends.insert(ends.begin(), 0);
    const double pause = AsWritten(delay);
    for (size_t end : ends) {
        currentText = text.substr(0, end);
        if (label_) label_->SetText(currentText);
        co_await WaitRealtime(pause);
    }
}

}  // namespace furrow
