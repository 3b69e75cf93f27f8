/*
 * Steps a wave-based spawner frame by frame and checks its counters, labels, banner, choice of
 * soldiers and achievement requests. Tests drive it by killing the tagged soldiers of a batch and
 * then stepping: one frame counts the deaths, the next spawns the following batch or clears the
 * wave. After a cleared wave the new batch needs one frame more. Some tests jump ahead by writing
 * the wave number or the death count directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat_scene.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "services/games_service_ids.hpp"
#include "state/keys.hpp"

namespace kw::mission::testing {
namespace {

using state::flags;
namespace keys = state::keys;

// The wave arena: four inactive soldier templates, four spawn points, the three counters, the
// banner and the scenery, under an inactive controller object that the test activates.
class WaveScene : public CombatScene {
protected:
    void SetUp() override {
        flags.levelnum = 22;
        flags.deathcount = 100000;
        engine::GameObject& root = game.create_object("WaveSystem");
        root.set_active(false);
        waves = &root.add_component<WaveSystem>();
        for (int i = 0; i < 4; ++i) {
            framework::CharacterDamage& t = soldier("Template" + std::to_string(i), {0, -50, 0});
            // Templates must stay inactive: the tag searches below expect only the spawned copies,
            // exactly four to a batch.
            t.game_object().set_active(false);
            waves->sol.emplace_back(&t.game_object());
            engine::GameObject& p = game.create_object("Pos" + std::to_string(i));
            p.transform().set_position({10.0f * static_cast<float>(i), 0.0f, 30.0f});
            waves->pos.emplace_back(&p);
        }
        waves->totalenimy = &game.create_object("Total").add_component<engine::Text>();
        waves->enimykilled = &game.create_object("Killed").add_component<engine::Text>();
        waves->WAveText = &game.create_object("WaveText").add_component<engine::Text>();
        waves->Wtext = &game.create_object("Banner");
        waves->Wtext->set_active(false);
        waves->Scene = &game.create_object("Arena");
        waves->Scene->set_active(false);
        // Activated last, so that the component starts with its templates, points, labels and
        // banner already in place.
        root.set_active(true);
    }

    // Kills every soldier of the running batch.
    void kill_batch() {
        // The damage is counted as deaths only in the next frame, so callers step a frame before
        // they read death_count or counter_loop_Enemy.
        for (engine::GameObject* o : game.find_all_with_tag("Guard"))
            o->get_component<framework::CharacterDamage>()->apply_damage(500.0f, {0, 0, 1}, {},
                                                                         nullptr, true);
    }
    std::string label(const engine::Ref<engine::Text>& t) const { return t->text; }

    WaveSystem* waves = nullptr;
};

TEST_F(WaveScene, StartsWaveOneAndSpawnsABatchOfFourHuntersAtTheFourPoints) {
    engine::LogCapture log;
    frames(1);
    EXPECT_EQ(flags.instance.get(), waves);
    EXPECT_TRUE(waves->Scene->active_self());
    EXPECT_EQ(waves->wave_Number, 1);
    // The deaths needed grow by 8 a wave: 8, then 16, then 24, which makes two, four and six
    // batches of four.
    EXPECT_EQ(waves->total_Enemy_Wave, 8);
    EXPECT_EQ(waves->counter_loop_Enemy, 4);
    // The number is logged after the counter goes up, so a batch reads 1 to 4 and not 0 to 3.
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("counter_loop_Enemy1", "counter_loop_Enemy2",
                                                    "counter_loop_Enemy3", "counter_loop_Enemy4"));
    const std::vector<engine::GameObject*> batch = game.find_all_with_tag("Guard");
    ASSERT_EQ(batch.size(), 4u);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i]->transform().position(), waves->pos[i]->transform().position());
        EXPECT_TRUE(batch[i]->active_self());
    }
    // Sol1 ends up holding the last soldier of the batch, since each spawn replaces the one
    // before.
    EXPECT_EQ(waves->Sol1.get(), batch.back());
}

TEST_F(WaveScene, WaveOneTakesEightDeathsInTwoBatchesAndWaveTwoSixteenWithCountersOneFrameLate) {
    frames(1);
    kill_batch();
    frames(1);  // the deaths
    EXPECT_EQ(waves->counter_loop_Enemy, 0);
    EXPECT_EQ(waves->death_count, 4);
    frames(1);  // the second batch
    EXPECT_EQ(waves->counter_loop_Enemy, 4);
    EXPECT_EQ(waves->wave_Number, 1);
    kill_batch();
    frames(1);
    EXPECT_EQ(waves->death_count, 8);
    frames(1);  // the frame that clears wave 1: the labels still show it
    EXPECT_EQ(waves->wave_Number, 2);
    EXPECT_EQ(waves->total_Enemy_Wave, 16);
    EXPECT_EQ(waves->death_count, 0);
    EXPECT_EQ(waves->counter_loop_Enemy, 0) << "the next batch follows on the next frame";
    EXPECT_EQ(label(waves->WAveText), "Wave 1");
    EXPECT_EQ(label(waves->totalenimy), "8");
    EXPECT_EQ(label(waves->enimykilled), "8");
    frames(1);
    EXPECT_EQ(label(waves->WAveText), "Wave 2");
    EXPECT_EQ(label(waves->totalenimy), "16");
    EXPECT_EQ(label(waves->enimykilled), "0");
    EXPECT_EQ(waves->counter_loop_Enemy, 4);

    // Wave 2 takes 16 deaths, so four batches. For the first three the second frame spawns the
    // next batch; for the fourth it clears the wave, and the counters already show wave 3.
    for (int batch = 0; batch < 4; ++batch) {
        EXPECT_EQ(waves->wave_Number, 2) << "batch " << batch;
        kill_batch();
        frames(2);
    }
    EXPECT_EQ(waves->wave_Number, 3);
    EXPECT_EQ(waves->total_Enemy_Wave, 24);
}

TEST_F(WaveScene,
       TheBannerHidesFiveSecondsAfterItsBatchStaysDuringAPauseAndGoesEarlyOnALaterBatch) {
    frames(1);
    EXPECT_TRUE(waves->Wtext->active_self());
    game.set_time_scale(0.0f);
    frames(600);
    EXPECT_TRUE(waves->Wtext->active_self()) << "paused: game time stands still";
    game.set_time_scale(1.0f);
    // 4.9 s and then 0.2 s bracket the 5 s delay, which runs on game time and so has not moved
    // during the 600 paused frames.
    seconds(4.9);
    EXPECT_TRUE(waves->Wtext->active_self());
    seconds(0.2);
    EXPECT_FALSE(waves->Wtext->active_self());

    // The next batch 2 s after this one: the earlier hide takes the banner 3 s into it.
    kill_batch();
    frames(2);
    ASSERT_TRUE(waves->Wtext->active_self());
    seconds(2.0);
    kill_batch();
    frames(2);
    // The earlier batch's hide is now about 4.8 s old. The next 0.3 s carries it past 5 s,
    // although the newer batch has shown its banner for only about 3 s.
    seconds(2.8);
    EXPECT_TRUE(waves->Wtext->active_self());
    seconds(0.3);
    EXPECT_FALSE(waves->Wtext->active_self()) << "3.1 s into its batch, hidden by the one before";
}

// Later waves are harder: each wave's hunters aim tighter than the last one's.
TEST_F(WaveScene, EachWavesHuntersAimTighterThanTheLastOnes) {
    // Added before the first frame, because that frame already copies the templates into the first
    // batch.
    for (const auto& t : waves->sol)
        t->add_component<framework::SoldierWeapon>().spread = 2.0f;
    // A set keeps equal values once, so a single element in the result also proves that the whole
    // batch has the same spread.
    auto spreads = [&] {
        std::set<float> seen;
        for (engine::GameObject* o : game.find_all_with_tag("Guard"))
            seen.insert(o->get_component<framework::SoldierWeapon>()->spread);
        return seen;
    };
    frames(1);
    EXPECT_THAT(spreads(), ::testing::ElementsAre(2.0f));
    // Two batches give the 8 deaths of wave 1. The last of these frames only clears the wave, so
    // the soldiers of wave 2 need the extra frame that follows.
    for (int batch = 0; batch < 2; ++batch) {
        kill_batch();
        frames(2);
    }
    frames(1);  // wave 2's first batch
    ASSERT_EQ(waves->wave_Number, 2);
    EXPECT_THAT(spreads(), ::testing::ElementsAre(::testing::FloatEq(1.9f)));
    EXPECT_EQ(waves->sol[0]->get_component<framework::SoldierWeapon>()->spread, 2.0f)
        << "the templates stay as they are";
}

TEST_F(WaveScene, WaveAchievementsAreRequestedFromTheirFirstFramesOnly) {
    games->set_answer_delay(100000);  // every request waits in the queue: it counts them
    frames(1);
    EXPECT_EQ(games->pending_answers(), 0u);
    // Setting the count to the wave's total clears the wave without killing anyone, which keeps
    // the test to the requests alone.
    waves->death_count = waves->total_Enemy_Wave;
    frames(1);  // wave 2 begins; this frame's requests still saw wave 1
    EXPECT_EQ(games->pending_answers(), 0u);
    frames(2);
    EXPECT_EQ(games->pending_answers(), 2u) << "achievement_2_waves_quest every frame";

    // Wave 11 begins in one frame only; the other wave achievements are confirmed already.
    store().set_int(keys::kAchievement2WavesQuest, 2);
    store().set_int(keys::kAchievement5WavesCleared, 2);
    waves->wave_Number = 10;
    waves->death_count = waves->total_Enemy_Wave;
    const std::size_t before = games->pending_answers();
    frames(1);
    EXPECT_EQ(waves->wave_Number, 11);
    EXPECT_EQ(games->pending_answers(), before + 1);
    frames(3);
    EXPECT_EQ(games->pending_answers(), before + 1);
    waves->death_count = waves->total_Enemy_Wave;
    frames(1);
    EXPECT_EQ(waves->wave_Number, 12);
    EXPECT_EQ(games->pending_answers(), before + 1) << "not again when wave 12 begins";

    // Two frames add two requests to the single one from wave 11, hence before + 3: this request
    // repeats while it is unanswered, unlike the one for wave 11.
    flags.NumberOFHeadShot = 20;
    frames(2);
    EXPECT_EQ(games->pending_answers(), before + 3) << "20 head shots, every frame";
}

TEST_F(WaveScene, EveryTemplateIsPickedAndNoPointAlwaysGetsTheSameOne) {
    std::set<std::string> picked;
    std::vector<std::set<std::string>> at_point(4);
    frames(1);
    for (int batch = 0; batch < 10; ++batch) {
        // The index stands for the spawn point, because the search returns the soldiers in the
        // order of the points, as the first test checks by position.
        const std::vector<engine::GameObject*> soldiers = game.find_all_with_tag("Guard");
        ASSERT_EQ(soldiers.size(), 4u);
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            picked.insert(soldiers[i]->name());
            at_point[i].insert(soldiers[i]->name());
        }
        kill_batch();
        // Three frames cover both outcomes: deaths and next batch, or deaths, cleared wave and
        // next batch. With only two, the search after a cleared wave would find no soldiers.
        frames(3);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"Template0", "Template1", "Template2", "Template3"}));
    // A fixed pairing of templates and points would also use all four templates, but would leave
    // one name in each of these sets.
    for (std::size_t i = 0; i < at_point.size(); ++i)
        EXPECT_GT(at_point[i].size(), 1u) << "point " << i;
}

TEST_F(WaveScene, TheFiveWavesAchievementIsRequestedFromWaveFiveOn) {
    // Reads what the games service has really unlocked, by name, and not just what was requested.
    const auto unlocked = [&] {
        std::set<std::string> out;
        for (const auto& [id, record] : games->state().achievements) {
            if (record.unlocked())
                out.emplace(services::name_of_identifier(id));
        }
        return out;
    };
    frames(1);
    // Wave 4 is past the start of the two-wave achievement and one short of the five-wave one, so
    // exactly one may be unlocked here.
    waves->wave_Number = 4;
    frames(2);
    EXPECT_EQ(unlocked(), (std::set<std::string>{"achievement_2_waves_quest"}));
    waves->wave_Number = 5;
    frames(2);
    EXPECT_EQ(unlocked(),
              (std::set<std::string>{"achievement_2_waves_quest", "achievement_5_waves_cleared"}));
}

TEST_F(WaveScene, TooFewTemplatesOrPointsSayWhySpawnNothingAndHideTheBannerOnce) {
    // The fixture's own system is switched off so that only the new one runs, whose sol and pos
    // lists are empty.
    waves->game_object().set_active(false);
    waves = &game.create_object("Other").add_component<WaveSystem>();
    engine::LogCapture log;
    frames(2);
    EXPECT_TRUE(log.contains(
        "WaveSystem: needs four soldier templates in sol and four spawn points in pos"));
    EXPECT_EQ(waves->counter_loop_Enemy, 0);
    EXPECT_TRUE(game.find_all_with_tag("Guard").empty());

    // Time stopped: nothing runs the hide, so a hide scheduled per frame would pile up.
    game.set_time_scale(0.0f);
    frames(300);
    // After 300 more frames there is still one scheduled hide, so a frame that cannot spawn must
    // not schedule another.
    EXPECT_EQ(game.scheduler().pending(), 1u);
    game.set_time_scale(1.0f);
    // 6 s is past the 5 s delay: the one hide runs, and nothing schedules a new one afterwards.
    seconds(6.0);
    EXPECT_EQ(game.scheduler().pending(), 0u);
}

}  // namespace
}  // namespace kw::mission::testing
