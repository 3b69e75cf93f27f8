#include "mission_tool/mission_plan.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "level_tool/random.hpp"
#include "mission/kill_target.hpp"
#include "mission_tool/medic_box.hpp"
#include "state/levels.hpp"

namespace kw::mission_tool {
namespace {

using state::levels::kFirstMission;
using state::levels::kLastMission;
using state::levels::kMissionsPerCity;

// The player's body stands this far above its feet, its eyes this far above the body.
constexpr double kBodyHeight = 1.0;
constexpr double kEyeAboveBody = 0.75;
// Points of a soldier that must be in sight from the start: chest and head.
constexpr double kChest = 1.1;
constexpr double kHead = 1.6;
// A soldier looks from its eyes at the player's upper body, with a cast as thick as half its
// own width: both ends of that cast must clear the parapets, or the soldier that was seen
// cannot shoot back and runs off to search instead.
constexpr double kSoldierEye = 1.55;
constexpr double kPlayerMark = 0.5;  // above the player's body
constexpr double kCastMargin = 0.2;
constexpr double kGroundMargin = 1.2;
constexpr double kWalkMargin = 1.0;
constexpr double kSpacing = 4.5;
constexpr double kCityEdge = 92.0;
constexpr double kGridStep = 2.0;
// Soldiers within this angle of the start's facing are in the first view (the camera shows
// some 45 degrees either side at 16:9).
constexpr double kFirstViewHalfWidth = 40.0;

const std::vector<std::string> kPostTemplates = {"Guard_Rifleman", "Guard_Sentry",
                                                 "Guard_Animated"};
const std::vector<std::string> kPatrolTemplates = {"Killed_Commando", "Killed_Officer"};

// Rounds to 1/per_unit, dividing so that 0.05 steps print as short decimals.
double round_to(double value, double per_unit) {
    return std::round(value * per_unit) / per_unit;
}

Vec3 rounded(const Vec3& v) {
    return {round_to(v.x, 20), round_to(v.y, 20), round_to(v.z, 20)};
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

double yaw_towards(const Vec3& from, const Vec3& to) {
    return round_to(degrees(std::atan2(to.x - from.x, to.z - from.z)), 1.0);
}

// Degrees below the horizon at which `eye` sees a soldier's chest.
double depression(const Vec3& eye, const Vec3& feet) {
    return degrees(
        std::atan2(eye.y - (feet.y + kChest), std::hypot(feet.x - eye.x, feet.z - eye.z)));
}

// The pitch (positive down) that puts the chests of the soldiers in the first view, from the
// nearest to the farthest, in the middle of the screen.
double pitch_over(const Vec3& eye, double yaw, const std::vector<Soldier>& soldiers) {
    double lowest = 90;
    double highest = -90;
    for (const Soldier& s : soldiers) {
        if (std::abs(std::remainder(yaw_towards(eye, s.feet) - yaw, 360.0)) > kFirstViewHalfWidth)
            continue;
        lowest = std::min(lowest, depression(eye, s.feet));
        highest = std::max(highest, depression(eye, s.feet));
    }
    return lowest <= highest ? round_to((lowest + highest) / 2, 1.0) : 0.0;
}

// How hard a level is: how many soldiers, how many walk, how far, how many on roofs.
struct Difficulty {
    int soldiers = 0;
    int patrols = 0;
    int on_roofs = 0;
    double near = 0;
    double far = 0;
    double spot = 0;
    double hear = 0;
};

Difficulty difficulty(int level) {
    // 0 at the first mission, 1 at the last; one more soldier in the second city.
    const double d = (level - kFirstMission) / static_cast<double>(kLastMission - kFirstMission);
    Difficulty out;
    out.soldiers = mission::KillTarget(level) + 1 + (level - kFirstMission) / kMissionsPerCity;
    out.patrols = 1 + (level - 1) / 4;
    out.on_roofs = level >= 6 ? (level - 2) / 4 : 0;
    out.near = 32 - 14 * d;
    out.far = 50 + 35 * d;
    // The soldiers' own ranges grow too: later ones spot a standing player and hear shots
    // from farther off.
    out.spot = round_to(30 + 15 * d, 1.0);
    out.hear = round_to(30 + 20 * d, 1.0);
    return out;
}

// The two quarters of a roof that its hut and tank never take.
Vec3 free_quarter(const WorldBox& b, bool first) {
    const double w = b.max.x - b.min.x;
    const double d = b.max.z - b.min.z;
    const double cx = (b.min.x + b.max.x) / 2;
    const double cz = (b.min.z + b.max.z) / 2;
    return first ? Vec3{cx + w / 4, b.max.y, cz - d / 4} : Vec3{cx - w / 4, b.max.y, cz + d / 4};
}

// The outer corner of a free quarter, just inside the parapets: it looks down two streets.
Vec3 free_corner(const WorldBox& b, bool first) {
    constexpr double kInside = 1.2;
    const double sx = first ? 1 : -1;
    const double cx = (b.min.x + b.max.x) / 2;
    const double cz = (b.min.z + b.max.z) / 2;
    return {cx + sx * ((b.max.x - b.min.x) / 2 - kInside), b.max.y,
            cz - sx * ((b.max.z - b.min.z) / 2 - kInside)};
}

bool big_roof(const WorldBox& b, double min_height) {
    return b.building && b.max.x - b.min.x >= 7 && b.max.z - b.min.z >= 7 && b.max.y >= min_height;
}

class MissionBuilder {
public:
    MissionBuilder(const WorldBoxes& city, int level, std::vector<const WorldBox*>& used)
        : city_(city),
          level_(level),
          used_(used),
          random_(7000 + static_cast<std::uint64_t>(level)),
          want_(difficulty(level)) {}

    MissionPlan build() {
        std::vector<const WorldBox*> roofs;
        for (const auto& b : city_.boxes()) {
            if (big_roof(b, 6.0) && std::find(used_.begin(), used_.end(), &b) == used_.end())
                roofs.push_back(&b);
        }
        shuffle(roofs);
        // High roofs see over more of the city; the shuffle picks among equals.
        std::stable_sort(roofs.begin(), roofs.end(), [](const WorldBox* a, const WorldBox* b) {
            return std::floor(a->max.y / 3.0) > std::floor(b->max.y / 3.0);
        });
        for (const WorldBox* roof : roofs) {
            for (const bool corner : {true, false}) {
                MissionPlan plan;
                if (try_roof(*roof, corner, plan)) {
                    used_.push_back(roof);
                    return plan;
                }
            }
        }
        throw std::runtime_error("no roof gives level " + std::to_string(level_) +
                                 " its soldiers in sight");
    }

private:
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random_.next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

    // Whether the player at `eye` and a soldier at `feet` see each other.
    bool in_sight(const Vec3& eye, const Vec3& feet) const {
        const Vec3 soldier_eye{feet.x, feet.y + kSoldierEye, feet.z};
        const double mark = eye.y - kEyeAboveBody + kPlayerMark;
        return !city_.blocked(eye, {feet.x, feet.y + kChest, feet.z}) &&
               !city_.blocked(eye, {feet.x, feet.y + kHead, feet.z}) &&
               !city_.blocked(soldier_eye, {eye.x, mark, eye.z}) &&
               !city_.blocked(soldier_eye, {eye.x, mark - kCastMargin, eye.z});
    }

    bool in_range(const Vec3& eye, const Vec3& feet) const {
        const double r = std::hypot(feet.x - eye.x, feet.z - eye.z);
        return r >= want_.near && r <= want_.far;
    }

    bool spaced(const std::vector<Soldier>& soldiers, const Vec3& p) const {
        return std::all_of(soldiers.begin(), soldiers.end(), [&](const Soldier& s) {
            return std::hypot(s.feet.x - p.x, s.feet.z - p.z) >= kSpacing;
        });
    }

    std::vector<Vec3> street_posts(const Vec3& eye) const {
        std::vector<Vec3> posts;
        for (double x = -kCityEdge; x <= kCityEdge; x += kGridStep) {
            for (double z = -kCityEdge; z <= kCityEdge; z += kGridStep) {
                const Vec3 p{x, 0, z};
                if (in_range(eye, p) && city_.clear_ground(x, z, kGroundMargin) && in_sight(eye, p))
                    posts.push_back(p);
            }
        }
        return posts;
    }

    // A second point for a patrol from `post`, straight along a street and in sight.
    bool route_end(const Vec3& eye, const Vec3& post, Vec3& end) {
        static constexpr double kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int first = random_.between(0, 3);
        for (int k = 0; k < 4; ++k) {
            const auto& dir = kDirections[(first + k) % 4];
            for (double length = 20; length >= 8; length -= 2) {
                const Vec3 q{post.x + dir[0] * length, 0, post.z + dir[1] * length};
                if (std::abs(q.x) > kCityEdge || std::abs(q.z) > kCityEdge)
                    continue;
                if (city_.clear_walk(post.x, post.z, q.x, q.z, kWalkMargin) && in_sight(eye, q)) {
                    end = q;
                    return true;
                }
            }
        }
        return false;
    }

    bool try_roof(const WorldBox& roof, bool corner, MissionPlan& plan) {
        const Vec3 feet = free_corner(roof, corner);
        const Vec3 eye{feet.x, feet.y + kBodyHeight + kEyeAboveBody, feet.z};
        std::vector<Vec3> posts = street_posts(eye);
        shuffle(posts);
        plan.level = level_;
        plan.spot_range = want_.spot;
        plan.hearing_range = want_.hear;
        plan.start = rounded({feet.x, feet.y + kBodyHeight, feet.z});
        int patrols = 0;
        int guards = 0;
        add_roof_soldiers(roof, eye, want_.on_roofs, plan);
        // Roofs in sight are few in some districts: the street takes the rest.
        for (const Vec3& p : posts) {
            if (static_cast<int>(plan.soldiers.size()) >= want_.soldiers)
                break;
            if (!spaced(plan.soldiers, p))
                continue;
            Soldier s;
            s.feet = rounded(p);
            s.yaw = round_to(random_.between(0.0, 359.0), 1.0);
            Vec3 end;
            if (patrols < want_.patrols && route_end(eye, p, end)) {
                s.prefab =
                    kPatrolTemplates[static_cast<std::size_t>(patrols) % kPatrolTemplates.size()];
                s.route = static_cast<int>(plan.routes.size());
                plan.routes.push_back({s.feet, rounded(end)});
                ++patrols;
            } else {
                s.prefab =
                    kPostTemplates[static_cast<std::size_t>(guards++) % kPostTemplates.size()];
            }
            plan.soldiers.push_back(s);
        }
        if (patrols == 0 || guards == 0)
            return false;
        // Streets in sight are few among the towers: other roofs take the rest.
        add_roof_soldiers(roof, eye, want_.soldiers - static_cast<int>(plan.soldiers.size()), plan);
        if (static_cast<int>(plan.soldiers.size()) < want_.soldiers)
            return false;
        Vec3 centre;
        for (const auto& s : plan.soldiers) {
            centre.x += s.feet.x / static_cast<double>(plan.soldiers.size());
            centre.z += s.feet.z / static_cast<double>(plan.soldiers.size());
        }
        // Facing the soldier nearest the middle of the group: the centre itself may lie
        // behind a building, and the first view should hold a target.
        const double middle = yaw_towards(eye, centre);
        auto off_middle = [&](const Soldier& s) {
            return std::abs(std::remainder(yaw_towards(eye, s.feet) - middle, 360.0));
        };
        const auto facing = std::min_element(
            plan.soldiers.begin(), plan.soldiers.end(),
            [&](const Soldier& a, const Soldier& b) { return off_middle(a) < off_middle(b); });
        plan.start_yaw = yaw_towards(eye, facing->feet);
        plan.start_pitch = pitch_over(eye, plan.start_yaw, plan.soldiers);
        const Vec3 medic = free_quarter(roof, !corner);
        plan.medics.push_back(rounded({medic.x, medic.y + kMedicHalf, medic.z}));
        return true;
    }

    void add_roof_soldiers(const WorldBox& own, const Vec3& eye, int count, MissionPlan& plan) {
        int placed = 0;
        for (const auto& b : city_.boxes()) {
            if (placed >= count)
                return;
            if (&b == &own || !big_roof(b, 4.0))
                continue;
            const Vec3 p = free_quarter(b, true);
            if (!in_range(eye, p) || !spaced(plan.soldiers, p) || !in_sight(eye, p))
                continue;
            plan.soldiers.push_back({kPostTemplates[static_cast<std::size_t>(placed) % 2],
                                     rounded(p), yaw_towards(p, eye), -1});
            ++placed;
        }
    }

    const WorldBoxes& city_;
    int level_;
    std::vector<const WorldBox*>& used_;
    level_tool::Random random_;
    Difficulty want_;
};

}  // namespace

std::vector<MissionPlan> plan_missions(const WorldBoxes& first_city,
                                       const WorldBoxes& second_city) {
    std::vector<MissionPlan> plans;
    std::vector<const WorldBox*> used;
    for (int level = kFirstMission; level <= kLastMission; ++level) {
        plans.push_back(
            MissionBuilder(level <= kMissionsPerCity ? first_city : second_city, level, used)
                .build());
    }
    return plans;
}

}  // namespace kw::mission_tool
