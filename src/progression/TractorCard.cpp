/*
 * Polls the garage at each late step and rewrites the card's texts from the model on display;
 * without a garage or a model the last texts stay.
 */
#include "progression/TractorCard.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiGraphics.h"
#include "progression/CharacterSelectionMenu.h"
#include "progression/PlayerData.h"

namespace furrow {

namespace {

const ClassRegistration<TractorCard> registration("TractorCard", [](auto& c) {
    c.Field("nameText", &TractorCard::nameText);
    c.Field("figuresText", &TractorCard::figuresText);
});

void Show(Text* text, const std::string& shown) {
    // Compared first, so an unchanged text costs no SetText at each step.
    if (text && text->text != shown) text->SetText(shown);
}

}  // namespace

void TractorCard::OnLateStep() {
    CharacterSelectionMenu* garage = CharacterSelectionMenu::instance(GetEngine());
    const PlayerData* model = garage ? garage->OnDisplay() : nullptr;
    if (!model) return;
    Show(nameText, model->PlayerName);
    // Read anew each step, so a purchase turns "300 coins" into "owned" without any notice to the
    // card.
    std::string cost = model->BuyCheck ? "owned" : std::to_string(model->PurchasingMoney) + " coins";
    Show(figuresText, model->PlayerAge + "  |  " + model->PlayerGender + "  |  " + cost);
}

}  // namespace furrow
