#pragma once

#include <array>
#include <string_view>

// Every key the game keeps in the progress store, each with the values it holds. All hold
// integers unless noted.
namespace kw::state::keys {

// Balances.
inline constexpr std::string_view kTotalScore = "TotalScore";  // cash
inline constexpr std::string_view kTotalGold = "TotalGold";

// Highest mission number completed; only ever raised.
inline constexpr std::string_view kLevels = "levels";
// Whether the player wants sound.
inline constexpr std::string_view kSound = "sound";
inline constexpr int kSoundNeverChosen = 0;
inline constexpr int kSoundOff = 2;
inline constexpr int kSoundOn = 3;
// Float: difficulty. The soldiers' damage to the player is multiplied by the value over
// Medium's, held within Easy..Hard; absent, or not a number, plays Medium.
inline constexpr std::string_view kDamage = "damage";
inline constexpr double kDamageEasy = 0.25;
inline constexpr double kDamageMedium = 0.35;
inline constexpr double kDamageHard = 0.45;
// The highest wave a run of the wave mode reached; written at the end of each run, only ever
// raised. 0 before the first run.
inline constexpr std::string_view kBestWave = "BestWave";

// Equipped weapons: the codes of a family's four weapons in armoury order, the always-owned one
// first; 0 before the first menu start.
inline constexpr std::string_view kSMG = "SMG";
inline constexpr std::string_view kSniper = "Sniper";
inline constexpr int kFirstWeaponCode = 2;
inline constexpr int kLastWeaponCode = 5;
// Set once the menu stored the default weapons.
inline constexpr std::string_view kNoGun = "NoGun";
inline constexpr int kDefaultsStored = 2;

// Set once the weapon has been bought.
inline constexpr std::string_view kM4a1Unlock = "m4a1Unlock";
inline constexpr std::string_view kShotUnlock = "ShotUnlock";
inline constexpr std::string_view kAk47Unlock = "Ak47Unlock";
inline constexpr std::string_view kAwmUnlock = "AwmUnlock";
inline constexpr std::string_view kP88Unlock = "P88Unlock";
inline constexpr std::string_view kHeavyUnlock = "HeavyUnlock";
inline constexpr std::array<std::string_view, 6> kWeaponUnlockKeys = {
    kM4a1Unlock, kShotUnlock, kAk47Unlock, kAwmUnlock, kP88Unlock, kHeavyUnlock};
inline constexpr int kUnlocked = 2;

// Medic kits owned.
inline constexpr std::string_view kMedic = "medic";
// Whether the test notification was posted.
inline constexpr std::string_view kWelcome = "welcome";
inline constexpr int kWelcomePosted = 2;
inline constexpr int kWelcomeNotPosted = 0;
// String: the push service's application identifier.
inline constexpr std::string_view kPushId = "pushid";

// Achievement keys: confirmed and paid, or not (yet). Request an unlock only while not above
// kAchievementNotConfirmed.
inline constexpr int kAchievementNotConfirmed = 0;
inline constexpr int kAchievementConfirmed = 2;
inline constexpr std::string_view kAchievement10EnemyWave = "achievement_10_enemy_wave";
inline constexpr std::string_view kAchievement2000Score = "achievement_2000_score";
inline constexpr std::string_view kAchievement20HeadShotsInWavesMode =
    "achievement_20_head_shots_in_waves_mode";
inline constexpr std::string_view kAchievement2WavesQuest = "achievement_2_waves_quest";
inline constexpr std::string_view kAchievement50000Score = "achievement_50000_score";
inline constexpr std::string_view kAchievement5Headshots = "achievement_5_headshots";
inline constexpr std::string_view kAchievement5WavesCleared = "achievement_5_waves_cleared";
inline constexpr std::string_view kAchievement7HeadShots = "achievement_7_head_shots";
inline constexpr std::string_view kAchievementAllWeaponUnlock = "achievement_all_weapon_unlock";
inline constexpr std::string_view kAchievementClearLevelWithSmg =
    "achievement_clear_level_with_smg";
inline constexpr std::string_view kAchievementClearLevelWithSniper =
    "achievement_clear_level_with_sniper";
inline constexpr std::string_view kAchievementFirstWeaponUnlock = "achievement_first_weapon_unlock";
inline constexpr std::string_view kAchievementKillAllEnemy = "achievement_kill_all_enemy";
inline constexpr std::string_view kAchievementNoEnergyLost = "achievement_no_energy_lost";
inline constexpr std::array<std::string_view, 14> kAchievementKeys = {
    kAchievement10EnemyWave,
    kAchievement2000Score,
    kAchievement20HeadShotsInWavesMode,
    kAchievement2WavesQuest,
    kAchievement50000Score,
    kAchievement5Headshots,
    kAchievement5WavesCleared,
    kAchievement7HeadShots,
    kAchievementAllWeaponUnlock,
    kAchievementClearLevelWithSmg,
    kAchievementClearLevelWithSniper,
    kAchievementFirstWeaponUnlock,
    kAchievementKillAllEnemy,
    kAchievementNoEnergyLost};

}  // namespace kw::state::keys
