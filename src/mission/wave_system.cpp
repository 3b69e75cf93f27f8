/*
 * Runs the wave mode as a small state machine polled once a frame. start() publishes the
 * controller through flags.instance and resets the counters; soldier deaths then change those
 * counters from outside. update() compares them: a full death count moves to the next wave, and an
 * empty batch makes Gensol() refill the guns and spawn four more soldiers. Each wave is therefore
 * a chain of batches, two in wave 1 and four in wave 2.
 */
#include "mission/wave_system.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "services/games_service_ids.hpp"
#include "services/play_services_script.hpp"
#include "soldiers/ai.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::mission {
namespace {

using state::flags;
namespace keys = state::keys;

constexpr int kBatchSize = 4;
// Kept a multiple of kBatchSize so that the last death of a wave is also the last of a batch.
// Otherwise a wave could end, and new soldiers spawn, while some of the old ones still lived.
constexpr int kWaveGrowth = 8;  // deaths added to each wave
constexpr double kBannerTime = 5.0;
constexpr int kHeadShotsInWaves = 20;
constexpr int kTenWavesCleared = 11;  // the wave that begins after ten
// Each wave's hunters run faster and aim tighter than the last wave's: their speed grows by
// this share, their spread is this share of the last.
constexpr float kSpeedPerWave = 1.03f;
// Both factors are raised to the wave number less one: in wave 3 speed is multiplied by 1.0609 and
// spread by 0.9025, while wave 1 uses the templates' own values.
constexpr float kSpreadPerWave = 0.95f;
// Each batch comes with the arena's supply: every gun's reserve topped up to this many clips.
constexpr int kSupplyClips = 4;

void set_label(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get())
        t->set_text(std::move(text));
}

}  // namespace

void WaveSystem::start() {
    if (engine::GameObject* scenery = Scene.get()) {
        // The scenery has to be active before the rebuild, or the new mesh would not take its
        // cover into account.
        scenery->set_active(true);
        // The hunters walk around the arena's cover: the mesh must know it.
        if (auto* navigation = engine().system<engine::NavigationSystem>())
            navigation->rebuild();
    }
    // Makes this controller the one that other code reaches through the flags, among it the
    // best-wave check at the end of a run.
    flags.instance = this;
    wave_Number = 1;
    counter_loop_Enemy = 0;
    total_Enemy_Wave = kWaveGrowth;
    death_count = 0;
    // The sizes are tested first so that the loop can index the first four entries; the loop then
    // stops at the first unset reference.
    can_spawn_ = sol.size() >= kBatchSize && pos.size() >= kBatchSize;
    for (std::size_t i = 0; can_spawn_ && i < kBatchSize; ++i)
        can_spawn_ = sol[i] && pos[i];
    if (!can_spawn_)
        engine::log("WaveSystem: needs four soldier templates in sol and four spawn points in pos");
}

void WaveSystem::update() {
    request_achievements();
    // The labels are written before the counters are tested, so the frame that clears wave 1 still
    // shows 8 of 8. The new wave's numbers appear on the next frame.
    set_label(totalenimy, std::to_string(total_Enemy_Wave));
    set_label(enimykilled, std::to_string(death_count));
    set_label(WAveText, "Wave " + std::to_string(wave_Number));
    // An exact match is enough because the total is a whole number of batches. The wave's first
    // batch waits for the next frame, since this branch returns early.
    if (death_count == total_Enemy_Wave) {
        death_count = 0;
        total_Enemy_Wave += kWaveGrowth;
        counter_loop_Enemy = 0;
        ++wave_Number;
        // Tested only at the step from wave 10 to 11, so it is requested at most once per run,
        // unlike the rules in request_achievements().
        if (wave_Number == kTenWavesCleared &&
            engine::progress_store(engine()).get_int(keys::kAchievement10EnemyWave,
                                                     keys::kAchievementNotConfirmed) <=
                keys::kAchievementNotConfirmed) {
            services::playServicesScript::UnlockAchievement(
                engine(), std::string(services::games_service_id(keys::kAchievement10EnemyWave)));
        }
        return;
    }
    // The counter is zero both at the start of a wave and when a batch has died out, so one test
    // covers both cases.
    if (counter_loop_Enemy == 0 && !stalled_) {
        if (engine::GameObject* banner = Wtext.get())
            banner->set_active(true);
        // The string is the name register_type() gives the method; change the two together.
        invoke("DisableWaveText", kBannerTime);
        Gensol();
        // With nothing to spawn no batch ever comes: one banner and one hide, not one a frame.
        stalled_ = !can_spawn_;
    }
}

void WaveSystem::request_achievements() {
    struct Rule {
        std::string_view name;
        bool holds;
    };
    const Rule rules[] = {
        {keys::kAchievement20HeadShotsInWavesMode, flags.NumberOFHeadShot >= kHeadShotsInWaves},
        {keys::kAchievement2WavesQuest, wave_Number >= 2},
        {keys::kAchievement5WavesCleared, wave_Number >= 5},
    };
    const engine::ProgressStore& store = engine::progress_store(engine());
    // A key missing from the store reads as not confirmed. Nothing here marks a request as made,
    // so a rule that holds asks again each frame until the stored value rises above that mark.
    for (const Rule& rule : rules) {
        if (rule.holds && store.get_int(rule.name, keys::kAchievementNotConfirmed) <=
                              keys::kAchievementNotConfirmed) {
            services::playServicesScript::UnlockAchievement(
                engine(), std::string(services::games_service_id(rule.name)));
        }
    }
}

void WaveSystem::resupply() {
    framework::WeaponInventory* inventory = framework::player_rig(engine()).inventory();
    if (inventory == nullptr)
        return;
    for (const ObjectRef& slot : inventory->weapon_order()) {
        auto* gun = slot ? slot->get_component<framework::WeaponBehavior>() : nullptr;
        // The amount is the shortfall, not a fixed gift: with 30 rounds to a clip and 50 in
        // reserve, it adds 120 - 50 = 70. Weapons the player does not have are passed over.
        if (gun != nullptr && gun->have_weapon)
            gun->add_ammo(kSupplyClips * gun->bullets_per_clip - gun->ammo);
    }
}

void WaveSystem::Gensol() {
    if (!can_spawn_)
        return;
    // Done once per batch and before any soldier appears, and skipped when nothing can spawn.
    resupply();
    for (int i = 0; i < kBatchSize; ++i) {
        // The template is drawn anew for each soldier, so a batch may repeat one, while the spawn
        // point follows the loop index and no two soldiers share an entry of pos.
        const int k = engine().random().range(0, kBatchSize);
        const engine::GameObject* point = pos[static_cast<std::size_t>(i)].get();
        const engine::GameObject* original = sol[static_cast<std::size_t>(k)].get();
        // A reference that was set at start may have become empty since; that place is skipped and
        // the batch is smaller.
        if (point == nullptr || original == nullptr)
            continue;
        engine::GameObject& soldier = engine().spawn(*original, point->transform().position(),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Sol1 = &soldier;
        soldier.set_active(true);
        // From the moment it spawns the soldier seeks the player.
        const auto later = static_cast<float>(wave_Number - 1);
        if (auto* ai = soldier.get_component<soldiers::AI>()) {
            ai->huntPlayer = true;
            // Scales the copy and leaves the template alone, so the growth depends on the wave
            // number only and does not build up from batch to batch.
            ai->runSpeed *= std::pow(kSpeedPerWave, later);
        }
        if (auto* gun = soldier.get_component<framework::SoldierWeapon>())
            gun->spread *= std::pow(kSpreadPerWave, later);
        // Counts soldiers really spawned, not places tried, so a short batch still ends when its
        // last soldier dies.
        ++counter_loop_Enemy;
        engine::log("counter_loop_Enemy" + std::to_string(counter_loop_Enemy));
    }
}

void WaveSystem::DisableWaveText() {
    if (engine::GameObject* banner = Wtext.get())
        banner->set_active(false);
}

// The strings are what scene files refer to, so renaming one breaks the scenes that use it. The
// four counters are registered as well, but start() sets them afresh whatever a scene gives.
void WaveSystem::register_type(engine::TypeRegistry& types) {
    types.add<WaveSystem>("WaveSystem")
        .field("sol", &WaveSystem::sol)
        .field("pos", &WaveSystem::pos)
        .field("Sol1", &WaveSystem::Sol1)
        .field("counter_loop_Enemy", &WaveSystem::counter_loop_Enemy)
        .field("total_Enemy_Wave", &WaveSystem::total_Enemy_Wave)
        .field("death_count", &WaveSystem::death_count)
        .field("totalenimy", &WaveSystem::totalenimy)
        .field("enimykilled", &WaveSystem::enimykilled)
        .field("wave_Number", &WaveSystem::wave_Number)
        .field("WAveText", &WaveSystem::WAveText)
        .field("Wtext", &WaveSystem::Wtext)
        .field("Scene", &WaveSystem::Scene)
        .method("Gensol", &WaveSystem::Gensol)
        .method("DisableWaveText", &WaveSystem::DisableWaveText);
}

}  // namespace kw::mission
