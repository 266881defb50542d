#pragma once

#include <string>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class Text;

// The mission briefing, typed letter by letter in real time (it goes on
// while the game is paused). It types the statement it holds when it first
// runs, once in its life; the last one created is instance.
class TypeWriterEffect : public Component {
public:
    static TypeWriterEffect* instance(Engine& engine);

    float delay = 0.1f;
    std::string LevelStatement;
    std::string currentText;

    // Shows the empty text, then one more letter after each pause, and
    // ends one pause after the whole text. The text is taken as it is now.
    Routine ShowText(std::string text);

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnDestroyed() override;

private:
    Text* label_ = nullptr;
};

}  // namespace furrow
