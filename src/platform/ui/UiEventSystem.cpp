/*
 * Turns the polled mouse and touch state into calls on pointer handlers. ReadInput sorts what
 * happened into Down, Move and Up; Down hit-tests the root canvases from the topmost to the lowest
 * and climbs from the object it hits to a handler. The press it stores in presses_ ties the
 * pointer to that handler, so drags and the release reach it even after the pointer has left it.
 * Live is asked again before a handler is called, because a handler can be switched off while it
 * is pressed.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Canvas.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

// The topmost hit below `object`, drawing order: the object, then its
// children in order, each over what came before.
void HitIn(SceneObject& object, const UiPlacement& placed, Vector2 position, SceneObject*& top) {
    // An inactive object takes its whole subtree out of the test.
    if (!object.ActiveInScene()) return;
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<UiGraphic*>(component.get());
        if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
        // The first graphic that takes pointers settles it for this object: any others would share
        // the same rectangle.
        if (placed.OnScreen().Contains(position)) top = &object;
        break;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // Children are tested even when the point misses this object, since their rectangles may
        // reach outside it.
        HitIn(child, ChildPlacement(placed, child), position, top);
    }
}

bool UnderAnotherCanvas(const SceneObject& object) {
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

UiEventSystem::UiEventSystem(const Input& input) : input_(input) {}

Vector2 UiEventSystem::ScreenSize() const { return input_.ScreenSize(); }

void UiEventSystem::SetCoveredStrips(float bottom, float top) {
    coveredBottom_ = std::max(bottom, 0.0f);
    coveredTop_ = std::max(top, 0.0f);
}

ScreenRect UiEventSystem::LayoutArea(Vector2 screenSize) const {
    // A screen too small for the strips keeps its whole height for the UI.
    if (coveredBottom_ + coveredTop_ >= screenSize.y) return {{0, 0}, screenSize};
    // With 100 covered below and 50 above on a screen 1000 high, the UI gets y from 100 to 950.
    return {{0, coveredBottom_}, {screenSize.x, screenSize.y - coveredTop_}};
}

void UiEventSystem::AddCanvas(Canvas& canvas) {
    // Adding a listed canvas again keeps its place, which matters because list order breaks ties
    // between equal sort orders.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiEventSystem::AddFocus(InputField& field) {
    if (std::find(focused_.begin(), focused_.end(), &field) == focused_.end()) focused_.push_back(&field);
}

void UiEventSystem::RemoveFocus(const InputField& field) { std::erase(focused_, &field); }

std::vector<Canvas*> UiEventSystem::RootCanvases() const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : canvases_) {
        if (!UnderAnotherCanvas(canvas->Object())) canvases.push_back(canvas);
    }
    // Among equal sort orders, the canvas that came on later is drawn over.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

SceneObject* UiEventSystem::HitTest(Vector2 position) const {
    Vector2 screen = ScreenSize();
    std::vector<Canvas*> canvases = RootCanvases();
    // Drawing order walked backwards, so the first canvas with a hit is the topmost and ends the
    // search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        SceneObject* top = nullptr;
        HitIn((*it)->Object(), CanvasPlacement(**it, screen), position, top);
        if (top) return top;
    }
    return nullptr;
}

bool UiEventSystem::IsMouseOverUi() const { return IsPointerOverUi(input_.MousePosition()); }

bool UiEventSystem::IsTouchOverUi(int fingerId) const {
    for (const Touch& touch : input_.Touches()) {
        if (touch.fingerId == fingerId) return IsPointerOverUi(touch.position);
    }
    return false;
}

Component* UiEventSystem::HandlerFor(SceneObject* object) {
    for (; object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            // A disabled handler is passed over and the climb goes on, so a parent's handler can
            // take the press instead.
            if (dynamic_cast<PointerHandler*>(component.get()) && component->IsActiveAndEnabled()) {
                return component.get();
            }
        }
    }
    return nullptr;
}

// Null when the handler can't hear events now; callers then drop the event.
PointerHandler* UiEventSystem::Live(Component* handler) const {
    if (!handler || handler->Object().IsDestroyed() || !handler->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(handler);
}

void UiEventSystem::ReadInput() {
    Vector2 mouse = input_.MousePosition();
    // The order lets a click that begins and ends within one frame go through whole: Down stores
    // the press that Up needs. The mouse is pointer -1.
    if (input_.GetMouseButtonDown(0)) Down(-1, mouse);
    if (input_.GetMouseButton(0)) Move(-1, mouse);
    if (input_.GetMouseButtonUp(0)) Up(-1, mouse);
    for (const Touch& touch : input_.Touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: Down(touch.fingerId, touch.position); break;
            case TouchPhase::Moved: Move(touch.fingerId, touch.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: Up(touch.fingerId, touch.position); break;
        }
    }
}

void UiEventSystem::Down(int pointerId, Vector2 position) {
    // Keeps at most one press per pointer, which Up relies on when it takes the first match.
    std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
    Component* handler = HandlerFor(HitTest(position));
    if (!handler) return;
    // Stored before the handler is told, so a CancelPresses called from OnPointerDown finds this
    // press too.
    presses_.push_back({pointerId, handler, position});
    if (PointerHandler* live = Live(handler)) live->OnPointerDown({pointerId, position, {}, ScreenSize()});
}

void UiEventSystem::Move(int pointerId, Vector2 position) {
    for (Press& press : presses_) {
        if (press.pointerId != pointerId || position == press.last) continue;
        PointerEvent event{pointerId, position, position - press.last, ScreenSize()};
        // Updated even if the handler is off, so one switched on again mid-press gets just the
        // latest movement. From (10, 10) to (14, 9) the event's delta is (4, -1).
        press.last = position;
        if (PointerHandler* live = Live(press.handler)) live->OnDrag(event);
    }
}

void UiEventSystem::Up(int pointerId, Vector2 position) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [pointerId](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    // Copied and removed before any handler runs, so the handlers find this press already over.
    Press press = *it;
    presses_.erase(it);
    PointerHandler* live = Live(press.handler);
    if (!live) return;
    PointerEvent event{pointerId, position, position - press.last, ScreenSize()};
    // The release is delivered wherever the pointer is. A click follows when the point still leads
    // to the same handler, be it through another child of the same button.
    live->OnPointerUp(event);
    // The release may have switched the handler off; a click needs it still there.
    if (Live(press.handler) && HandlerFor(HitTest(position)) == press.handler) live->OnPointerClick(event);
}

void UiEventSystem::CancelPresses() {
    // Emptied first, so a handler that cancels again from its release finds nothing left and isn't
    // told twice.
    std::vector<Press> cancelled = std::exchange(presses_, {});
    for (const Press& press : cancelled) {
        if (PointerHandler* live = Live(press.handler)) live->OnPointerUp({press.pointerId, press.last, {}, ScreenSize()});
    }
}

// Forgets the presses of every scene without calling their handlers.
void UiEventSystem::SceneUnloading(Scene&) { presses_.clear(); }

}  // namespace furrow
