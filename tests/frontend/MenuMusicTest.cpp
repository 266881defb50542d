/*
 * Checks that a clip handed to the menu's music setter goes onto the music source and plays from
 * its beginning, even when it is already the current one.
 */
#include <gtest/gtest.h>

#include "MenuStage.h"

namespace furrow::testing {
namespace {

TEST(MainMenuManager, MusicSetPlaysTheGivenClipOnTheMusicSource) {
    MenuStage stage;
    stage.Start();
    const AudioClip& tune = stage.engine.Assets().AddClip(AudioClip{"Tune", 1000, std::vector<int16_t>(5000, 1)});
    stage.menu->MainMenuMusicSet(&tune);
    EXPECT_EQ(stage.music->Clip(), &tune);
    EXPECT_TRUE(stage.music->IsPlaying());
    stage.Frames(30);
    // Read just before the second call, so the one extra start can only come from that call.
    uint64_t starts = stage.music->PlayCount();
    stage.menu->MainMenuMusicSet(&tune);
    EXPECT_EQ(stage.music->PlayCount(), starts + 1) << "the same tune again starts from its beginning";
    EXPECT_EQ(stage.sfx->PlayCount(), 0u) << "no click of its own";
}

}  // namespace
}  // namespace furrow::testing
