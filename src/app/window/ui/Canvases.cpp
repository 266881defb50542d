#include "app/window/ui/Canvases.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/window/gl/Pictures.h"
#include "app/window/ui/Quads.h"
#include "app/window/ui/Widgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/presentation/GoalPointer.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SteeringWheel.h"
#include "platform/ui/TextFit.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButton.h"

namespace furrow {

namespace {

constexpr Color kHoverTint{1, 1, 1, 0.25f};
constexpr Color kPressedTint{0, 0, 0, 0.2f};
// Over a picture the highlight takes the picture's shape: its colours
// scaled far past white (the framebuffer clamps them), as a light wash.
constexpr Color kHoverPictureTint{4, 4, 4, 0.25f};
constexpr float kShadowAlpha = 0.6f;
// A text too long for its rectangle is set smaller, down to this share of
// its size, and never below this many pixels.
constexpr float kSmallestShare = 0.6f;
constexpr float kSmallestText = 10;
constexpr Color kTypedText{0.1f, 0.1f, 0.12f, 1};
// Typed text is half the field's height, from a margin of a third of that.
constexpr float kFieldTextShare = 0.5f;
// A held pedal or steering button sinks a little and darkens, as if pushed in.
constexpr float kHeldShade = 0.7f;
constexpr float kHeldSink = 0.04f;

bool Below(const SceneObject* object, const SceneObject& ancestor) {
    for (; object; object = object->Parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

struct UiPass {
    Engine& engine;
    const UiEventSystem& events;
    WindowPictures& pictures;
    WindowQuads& quads;
    SceneObject* hovered;  // the topmost UI object under the mouse
    bool mouseHeld;
};

// A UI text inside its rectangle: broken between words and set smaller
// where it would run past it, with a soft shadow that keeps light text
// readable on light images.
void AddUiText(WindowQuads& quads, const Text& text, const ScreenRect& rect, float height) {
    if (text.text.empty()) return;
    FittedText fitted = FitText(text.text, rect.Size(), height, std::max(kSmallestText, height * kSmallestShare),
                                [&quads](std::string_view line, float size) { return quads.TextSize(line, size).x; });
    std::string shown;
    for (const std::string& line : fitted.lines) shown += (shown.empty() ? "" : "\n") + line;
    float drop = std::max(1.0f, std::round(fitted.size / 14));
    quads.AddText(shown, rect.Center() + Vector2{drop, -drop}, fitted.size, {0, 0, 0, kShadowAlpha * text.color.a});
    quads.AddText(shown, rect.Center(), fitted.size, text.color);
}

// The field's text from its left edge, and the caret after it while it has the focus.
void AddFieldText(WindowQuads& quads, const InputField& field, const ScreenRect& rect) {
    float height = rect.Size().y * kFieldTextShare;
    float margin = height / 3;
    Vector2 size = quads.TextSize(field.Text(), height);
    float left = rect.min.x + margin, middle = rect.Center().y;
    quads.AddText(field.Text(), {left + size.x / 2, middle}, height, kTypedText);
    if (field.IsFocused()) {
        float caretX = left + size.x + std::max(1.0f, height / 16);
        quads.AddLine({caretX, middle - height / 2}, {caretX, middle + height / 2}, std::max(2.0f, height / 12),
                      kTypedText);
    }
}

// A slider, stick or wheel is drawn in its own shape instead of its image's square.
bool DrawnAsControl(SceneObject& object) {
    return object.GetComponent<Slider>() || object.GetComponent<Joystick>() || object.GetComponent<SteeringWheel>();
}

// The picture over the filled part, and dimmed over the rest of a bar.
void AddPictureImage(const UiPass& pass, GLuint texture, float fill, Color tint, const ScreenRect& rect) {
    float edge = rect.min.x + rect.Size().x * fill;
    if (fill < 1) {
        Color dim{tint.r * 0.25f, tint.g * 0.25f, tint.b * 0.25f, tint.a * 0.5f};
        pass.quads.AddPicture({{edge, rect.min.y}, rect.max}, {{fill, 0}, {1, 1}}, texture, dim);
    }
    pass.quads.AddPicture({rect.min, {edge, rect.max.y}}, {{0, 0}, {fill, 1}}, texture, tint);
}

void AddImage(const UiPass& pass, SceneObject& object, const Image& image, ScreenRect rect) {
    if (DrawnAsControl(object)) return;
    Color color = image.color;
    if (const auto* held = object.GetComponent<DrivingButton>(); held && held->IsPressed()) {
        color = {color.r * kHeldShade, color.g * kHeldShade, color.b * kHeldShade, color.a};
        float sink = rect.Size().y * kHeldSink;
        rect.min.y -= sink;
        rect.max.y -= sink;
    }
    if (image.sprite) {
        if (GLuint texture = pass.pictures.Texture(*image.sprite, pass.engine)) {
            AddPictureImage(pass, texture, image.FillAmount(), color, rect);
            return;
        }
    }
    AddUnfilledRest(pass.quads, rect, image.FillAmount(), color);
    ScreenRect filled = rect;
    filled.max.x = rect.min.x + rect.Size().x * image.FillAmount();
    pass.quads.AddRect(filled, color);
    if (object.GetComponent<Button>()) AddButtonLip(pass.quads, filled, color);
}

// The button's own picture when it shows one, so rounded corners stay clear.
GLuint PictureOf(const UiPass& pass, SceneObject& object) {
    const auto* image = object.GetComponent<Image>();
    if (!image || !image->IsActiveAndEnabled() || !image->sprite) return 0;
    return pass.pictures.Texture(*image->sprite, pass.engine);
}

void AddHighlight(const UiPass& pass, SceneObject& object, const ScreenRect& rect) {
    if (GLuint texture = PictureOf(pass, object)) {
        pass.quads.AddPicture(rect, {{0, 0}, {1, 1}}, texture, pass.mouseHeld ? kPressedTint : kHoverPictureTint);
    } else {
        pass.quads.AddRect(rect, pass.mouseHeld ? kPressedTint : kHoverTint);
    }
}

void AddObject(const UiPass& pass, SceneObject& object, const UiPlacement& placed) {
    if (!object.ActiveInScene() || pass.events.HeldBack(object)) return;
    ScreenRect rect = placed.OnScreen();
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(component.get())) {
            AddImage(pass, object, *image, rect);
        } else if (auto* slider = dynamic_cast<Slider*>(component.get())) {
            AddSlider(pass.quads, *slider, rect);
        } else if (auto* joystick = dynamic_cast<Joystick*>(component.get())) {
            AddJoystick(pass.quads, *joystick, rect);
        } else if (auto* wheel = dynamic_cast<SteeringWheel*>(component.get())) {
            AddSteeringWheel(pass.quads, *wheel, rect);
        } else if (auto* gauge = dynamic_cast<Gauge*>(component.get())) {
            AddGauge(pass.quads, *gauge, rect);
        } else if (auto* pointer = dynamic_cast<GoalPointer*>(component.get())) {
            AddGoalPointer(pass.quads, *pointer, rect);
        } else if (auto* text = dynamic_cast<Text*>(component.get())) {
            AddUiText(pass.quads, *text, rect, static_cast<float>(text->fontSize) * placed.scale.y);
        } else if (auto* field = dynamic_cast<InputField*>(component.get())) {
            AddFieldText(pass.quads, *field, rect);
        } else if (auto* button = dynamic_cast<Button*>(component.get())) {
            if (button->CanClick() && Below(pass.hovered, object)) AddHighlight(pass, object, rect);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        AddObject(pass, child, ChildPlacement(placed, child));
    }
}

}  // namespace

void AddCanvases(Engine& engine, std::vector<Canvas*> canvases, WindowPictures& pictures, WindowQuads& quads) {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Input& input = engine.Module<Input>();
    const UiEventSystem& events = engine.Module<UiEventSystem>();
    UiPass pass{engine, events, pictures, quads, events.HitTest(input.MousePosition()), input.GetMouseButton(0)};
    for (Canvas* canvas : canvases) AddObject(pass, canvas->Object(), CanvasPlacement(*canvas, input.ScreenSize()));
}

}  // namespace furrow
