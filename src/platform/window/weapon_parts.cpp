/*
 * Builds the eight guns from boxes, tubes and balls and links each look to its parts and its name.
 * The small helpers turn handy measurements into parts, one builder per gun lists them, and
 * weapon_parts builds the whole set on its first call and hands out references from then on. The
 * number behind a look is the index into both tables, so the builders and the names must stand in
 * the same order. The same lists feed the gun in hand and its flat picture, so moving a part
 * changes both.
 */
#include "platform/window/weapon_parts.hpp"

#include <array>

namespace kw::window {
namespace {

constexpr glm::vec3 kMetal{0.24f, 0.24f, 0.26f};
constexpr glm::vec3 kDarkMetal{0.10f, 0.10f, 0.11f};
constexpr glm::vec3 kBlued{0.15f, 0.16f, 0.19f};
constexpr glm::vec3 kWood{0.42f, 0.24f, 0.11f};
constexpr glm::vec3 kPolymer{0.27f, 0.25f, 0.20f};
constexpr glm::vec3 kOlive{0.26f, 0.28f, 0.18f};
constexpr glm::vec3 kRubber{0.06f, 0.06f, 0.06f};
constexpr glm::vec3 kLens{0.15f, 0.35f, 0.45f};
constexpr glm::vec3 kPlum{0.29f, 0.14f, 0.1f};
constexpr glm::vec3 kBlack{0.07f, 0.07f, 0.075f};
constexpr glm::vec3 kTan{0.45f, 0.38f, 0.26f};

// The size is the full extent, so a width of 0.046 reaches 0.023 to either side. A tilt turns the
// box about its own centre, which stays put while the ends swing.
WeaponPart box(glm::vec3 center, glm::vec3 size, glm::vec3 color, float tilt = 0.0f) {
    return {PartShape::Box, center, size, color, tilt};
}

// A tube from z0 to z1 along the barrel axis through (x, y).
WeaponPart tube(float z0, float z1, float y, float radius, glm::vec3 color, float x = 0.0f) {
    // For z0 0.27, z1 0.47 and radius 0.024 the centre is at z 0.37 and the size is (0.048, 0.048,
    // 0.2). z1 must be the greater, or the length turns negative. The tilt stays 0, which the
    // picture relies on when it draws a tube as an upright rectangle.
    return {PartShape::Tube, {x, y, (z0 + z1) * 0.5f}, {2 * radius, 2 * radius, z1 - z0}, color};
}

// The diameter goes into all three axes; the picture reads the radius back from size.x alone.
WeaponPart ball(glm::vec3 center, float radius, glm::vec3 color) {
    return {PartShape::Ball, center, glm::vec3(2 * radius), color};
}

// A compact sub-machine gun: round receiver, slim curved magazine, retractable stock.
std::vector<WeaponPart> mp5a() {
    // The two stock struts run from z 0.11 to 0.29, so their front ends are sunk in the receiver
    // tube that starts at 0.27. The butt plate's rear face at 0.103 is the rearmost point, which
    // makes this gun 0.497 long.
    return {box({0.016f, 0.012f, 0.2f}, {0.006f, 0.01f, 0.18f}, kDarkMetal),
            box({-0.016f, 0.012f, 0.2f}, {0.006f, 0.01f, 0.18f}, kDarkMetal),
            box({0, -0.005f, 0.11f}, {0.046f, 0.08f, 0.014f}, kRubber),
            tube(0.27f, 0.47f, 0.02f, 0.024f, kBlued),
            box({0, -0.012f, 0.33f}, {0.04f, 0.032f, 0.11f}, kPolymer),
            box({0, -0.06f, 0.3f}, {0.03f, 0.08f, 0.034f}, kPolymer, -0.3f),
            box({0, -0.036f, 0.34f}, {0.01f, 0.006f, 0.05f}, kDarkMetal),
            box({0, -0.07f, 0.405f}, {0.022f, 0.09f, 0.03f}, kDarkMetal, 0.15f),
            box({0, -0.14f, 0.422f}, {0.022f, 0.06f, 0.03f}, kDarkMetal, 0.35f),
            box({0, 0.004f, 0.51f}, {0.052f, 0.052f, 0.08f}, kPolymer),
            tube(0.47f, 0.56f, 0.046f, 0.007f, kDarkMetal),
            tube(0.28f, 0.3f, 0.056f, 0.012f, kDarkMetal),
            box({0, 0.058f, 0.54f}, {0.024f, 0.026f, 0.014f}, kDarkMetal),
            tube(0.55f, 0.575f, 0.02f, 0.01f, kDarkMetal),
            tube(0.575f, kMuzzleZ, 0.02f, 0.013f, kDarkMetal)};
}

// A carbine: polymer stock on a buffer tube, flat-top rail, curved box magazine.
std::vector<WeaponPart> m4a1() {
    // Neighbouring parts overlap along z so that no gap shows: the stock ends at 0.115, the buffer
    // tube runs from 0.11 to 0.17 and the receiver starts at 0.16. Moving one of them means
    // checking the parts next to it.
    return {box({0, -0.012f, 0.05f}, {0.038f, 0.07f, 0.13f}, kPolymer),
            box({0, -0.016f, -0.018f}, {0.04f, 0.08f, 0.012f}, kRubber),
            tube(0.11f, 0.17f, 0.018f, 0.013f, kDarkMetal),
            box({0, -0.004f, 0.26f}, {0.044f, 0.048f, 0.2f}, kMetal),
            box({0, 0.031f, 0.27f}, {0.04f, 0.024f, 0.22f}, kDarkMetal),
            box({0, 0.047f, 0.27f}, {0.02f, 0.008f, 0.2f}, kDarkMetal),
            box({0, 0.06f, 0.19f}, {0.018f, 0.02f, 0.02f}, kDarkMetal),
            box({0.023f, 0.022f, 0.23f}, {0.006f, 0.014f, 0.03f}, kMetal),
            tube(0.37f, 0.5f, 0.016f, 0.026f, kPolymer),
            box({0, 0.043f, 0.435f}, {0.014f, 0.008f, 0.13f}, kDarkMetal),
            tube(0.5f, 0.575f, 0.018f, 0.009f, kDarkMetal),
            box({0, 0.032f, 0.51f}, {0.02f, 0.018f, 0.016f}, kDarkMetal),
            box({0, 0.058f, 0.51f}, {0.006f, 0.034f, 0.008f}, kDarkMetal),
            tube(0.575f, kMuzzleZ, 0.018f, 0.013f, kDarkMetal),
            box({0, -0.085f, 0.31f}, {0.03f, 0.11f, 0.05f}, kDarkMetal, 0.25f),
            box({0, -0.14f, 0.324f}, {0.032f, 0.01f, 0.054f}, kRubber, 0.25f),
            box({0, -0.065f, 0.18f}, {0.03f, 0.075f, 0.034f}, kPolymer, -0.35f),
            box({0, -0.04f, 0.225f}, {0.01f, 0.006f, 0.055f}, kDarkMetal),
            box({0, -0.03f, 0.215f}, {0.005f, 0.018f, 0.005f}, kDarkMetal)};
}

// A pump shotgun: wooden stock and fore-end, magazine tube under the barrel.
std::vector<WeaponPart> shotgun() {
    // The heights stack up: the barrel's top is at y 0.022 + 0.013 = 0.035, where the rib begins,
    // and the bead at 0.041 with radius 0.004 sinks 0.002 into the rib. The three bands on the
    // fore-end are 0.002 wider than the wood, so they stand 0.001 proud on each side instead of
    // vanishing inside it.
    return {box({0, -0.022f, 0.07f}, {0.04f, 0.08f, 0.17f}, kWood),
            box({0, -0.028f, -0.02f}, {0.042f, 0.09f, 0.014f}, kRubber),
            box({0, -0.03f, 0.165f}, {0.034f, 0.06f, 0.05f}, kWood, -0.3f),
            box({0, 0.006f, 0.255f}, {0.046f, 0.062f, 0.16f}, kBlued),
            box({0.024f, 0.012f, 0.26f}, {0.004f, 0.022f, 0.07f}, kDarkMetal),
            box({0, -0.03f, 0.235f}, {0.012f, 0.006f, 0.06f}, kDarkMetal),
            box({0, -0.022f, 0.225f}, {0.005f, 0.02f, 0.005f}, kDarkMetal),
            tube(0.335f, kMuzzleZ, 0.022f, 0.013f, kDarkMetal),
            box({0, 0.037f, 0.47f}, {0.008f, 0.004f, 0.26f}, kDarkMetal),
            ball({0, 0.041f, 0.59f}, 0.004f, kMetal),
            tube(0.335f, 0.56f, -0.006f, 0.012f, kBlued),
            tube(0.555f, 0.565f, -0.006f, 0.014f, kMetal),
            box({0, -0.01f, 0.43f}, {0.044f, 0.04f, 0.13f}, kWood),
            box({0, -0.01f, 0.39f}, {0.046f, 0.03f, 0.006f}, kDarkMetal),
            box({0, -0.01f, 0.43f}, {0.046f, 0.03f, 0.006f}, kDarkMetal),
            box({0, -0.01f, 0.47f}, {0.046f, 0.03f, 0.006f}, kDarkMetal)};
}

// The pieces both Kalashnikovs share, in the colour of their furniture: dropped stock, wrist,
// grip, receiver with its rounded dust cover, curved magazine and the handguard round the gas
// tube.
std::vector<WeaponPart> kalashnikov(glm::vec3 furniture, glm::vec3 magazine) {
    // Nothing here reaches further forward than z 0.535 and the handguard ends at 0.5, so the
    // caller has to add a barrel from there to kMuzzleZ. The dust cover is a whole tube whose
    // centre, at y 0.026, lies just under the receiver's top at 0.0275; only its upper part shows,
    // as a rounded ridge.
    return {box({0, -0.032f, 0.07f}, {0.036f, 0.075f, 0.16f}, furniture, -0.12f),
            box({0, -0.045f, -0.012f}, {0.038f, 0.085f, 0.012f}, kDarkMetal, -0.12f),
            box({0, -0.01f, 0.165f}, {0.032f, 0.045f, 0.05f}, furniture),
            box({0, -0.06f, 0.2f}, {0.03f, 0.075f, 0.034f}, furniture, -0.35f),
            box({0, -0.033f, 0.25f}, {0.01f, 0.006f, 0.06f}, kDarkMetal),
            box({0, 0.0f, 0.28f}, {0.046f, 0.055f, 0.2f}, kBlued),
            tube(0.19f, 0.38f, 0.026f, 0.02f, kBlued),
            box({0.025f, 0.012f, 0.28f}, {0.004f, 0.008f, 0.08f}, kMetal),
            box({0, -0.07f, 0.32f}, {0.028f, 0.08f, 0.048f}, magazine, 0.2f),
            box({0, -0.135f, 0.345f}, {0.028f, 0.07f, 0.044f}, magazine, 0.45f),
            box({0, 0.0f, 0.44f}, {0.05f, 0.045f, 0.12f}, furniture),
            tube(0.38f, 0.5f, 0.042f, 0.014f, furniture),
            box({0, 0.048f, 0.385f}, {0.02f, 0.015f, 0.03f}, kDarkMetal),
            box({0, 0.036f, 0.525f}, {0.022f, 0.03f, 0.02f}, kDarkMetal)};
}

// Wood and steel, gas block and post sight near the slanted muzzle.
std::vector<WeaponPart> ak47() {
    std::vector<WeaponPart> parts = kalashnikov(kWood, kMetal);
    // The thin barrel starts where the shared handguard ends, and the thicker muzzle piece takes
    // over at 0.575. The sight post starts at y 0.043, inside its block, which reaches up to
    // 0.046.
    parts.insert(parts.end(), {tube(0.5f, 0.575f, 0.018f, 0.009f, kDarkMetal),
                               box({0, 0.04f, 0.565f}, {0.02f, 0.012f, 0.014f}, kDarkMetal),
                               box({0, 0.058f, 0.565f}, {0.006f, 0.03f, 0.008f}, kDarkMetal),
                               tube(0.575f, kMuzzleZ, 0.018f, 0.012f, kDarkMetal)});
    return parts;
}

// A telescopic sight along the bore at `height`: eyecup, tube, objective bell, lens, turrets,
// from z0 to z1 with a tube of `radius`.
std::vector<WeaponPart> scope(float z0, float z1, float height, float radius, float bell) {
    // The last 28 percent of the length is left for the flare and the bell. The flare takes 0.03
    // of it, so a sight has to be longer than about 0.11 or the bell's length turns negative; the
    // sights built here are 0.25 to 0.4 long.
    const float body = z0 + (z1 - z0) * 0.72f;
    // The turrets sit a little ahead of the middle of the stretch behind the flare: z0 0.17 and z1
    // 0.42 give a body of 0.35 and a mid of 0.28.
    const float mid = (z0 + body) * 0.5f + 0.02f;
    // The lens reaches 0.001 past the bell, so its face is not buried in the bell's end, and its
    // smaller radius leaves a dark rim of 0.004. The turrets' centres lie 0.009 outside the tube
    // and their half depth is 0.01, so they sink 0.001 into it.
    return {tube(z0 - 0.005f, z0 + 0.005f, height, radius + 0.004f, kRubber),
            tube(z0, z0 + 0.06f, height, radius + 0.005f, kDarkMetal),
            tube(z0 + 0.06f, body, height, radius, kDarkMetal),
            tube(body, body + 0.03f, height, (radius + bell) * 0.5f, kDarkMetal),
            tube(body + 0.03f, z1, height, bell, kDarkMetal),
            tube(z1 - 0.006f, z1 + 0.001f, height, bell - 0.004f, kLens),
            box({0, height + radius + 0.009f, mid}, {0.022f, 0.02f, 0.022f}, kMetal),
            box({radius + 0.009f, height, mid}, {0.02f, 0.022f, 0.022f}, kMetal)};
}

// A marksman's Kalashnikov in plum polymer: longer stock, side-mounted scope, long muzzle
// brake.
std::vector<WeaponPart> ak74() {
    std::vector<WeaponPart> parts = kalashnikov(kPlum, kPlum);
    // The added stock piece carries on behind the shared one with the same tilt of -0.12, so the
    // two read as one. The shared butt plate stays between them and shows as a thin dark band,
    // because it is slightly wider and taller than the added piece.
    parts.insert(parts.end(), {box({0, -0.045f, -0.055f}, {0.036f, 0.08f, 0.1f}, kPlum, -0.12f),
                               box({0, -0.05f, -0.108f}, {0.04f, 0.09f, 0.012f}, kRubber, -0.12f),
                               box({-0.028f, 0.04f, 0.28f}, {0.01f, 0.04f, 0.09f}, kDarkMetal),
                               box({-0.014f, 0.074f, 0.28f}, {0.03f, 0.012f, 0.06f}, kDarkMetal),
                               tube(0.5f, 0.54f, 0.018f, 0.009f, kDarkMetal),
                               tube(0.54f, kMuzzleZ, 0.018f, 0.014f, kDarkMetal),
                               box({0, 0.04f, 0.53f}, {0.006f, 0.026f, 0.008f}, kDarkMetal)});
    // These values put the turrets at z 0.28, level with the two side mount boxes above, so the
    // sight and its mount should move together.
    const std::vector<WeaponPart> sight = scope(0.17f, 0.42f, 0.095f, 0.014f, 0.02f);
    parts.insert(parts.end(), sight.begin(), sight.end());
    return parts;
}

// A bolt-action sniper rifle: thumbhole stock in olive, long free-floating barrel, large scope
// on two rings, folded bipod.
std::vector<WeaponPart> awm() {
    // The bolt handle spans x 0.01 to 0.05 and overlaps the ball at its end. The folded bipod legs
    // are the two tubes at x 0.014 and -0.014, the only ones set off the gun's middle plane.
    std::vector<WeaponPart> parts = {
        box({0, -0.025f, -0.02f}, {0.04f, 0.1f, 0.15f}, kOlive),
        box({0, -0.03f, -0.1f}, {0.042f, 0.11f, 0.014f}, kRubber),
        box({0, 0.035f, -0.01f}, {0.034f, 0.022f, 0.12f}, kOlive),
        box({0, -0.006f, 0.125f}, {0.034f, 0.052f, 0.14f}, kOlive),
        box({0, -0.055f, 0.155f}, {0.03f, 0.06f, 0.03f}, kOlive, -0.3f),
        box({0, -0.012f, 0.32f}, {0.046f, 0.05f, 0.22f}, kOlive),
        tube(0.16f, 0.34f, 0.022f, 0.02f, kBlued),
        box({0.03f, 0.02f, 0.21f}, {0.04f, 0.008f, 0.008f}, kMetal),
        ball({0.052f, 0.016f, 0.21f}, 0.01f, kDarkMetal),
        tube(0.34f, 0.575f, 0.022f, 0.011f, kDarkMetal),
        tube(0.575f, kMuzzleZ, 0.022f, 0.016f, kDarkMetal),
        box({0, -0.045f, 0.26f}, {0.03f, 0.04f, 0.06f}, kDarkMetal),
        box({0, -0.04f, 0.195f}, {0.01f, 0.006f, 0.05f}, kDarkMetal),
        box({0, -0.03f, 0.19f}, {0.005f, 0.018f, 0.005f}, kDarkMetal),
        box({0, 0.05f, 0.22f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
        box({0, 0.05f, 0.36f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
        tube(0.42f, 0.52f, -0.045f, 0.004f, kDarkMetal, 0.014f),
        tube(0.42f, 0.52f, -0.045f, 0.004f, kDarkMetal, -0.014f),
        box({0, -0.04f, 0.43f}, {0.04f, 0.012f, 0.02f}, kDarkMetal)};
    // Height 0.076 less radius 0.017 puts the tube's underside at y 0.059, while the two rings
    // reach up to 0.065. Raising the sight by more than 0.006 would leave it floating above them.
    const std::vector<WeaponPart> sight = scope(0.1f, 0.47f, 0.076f, 0.017f, 0.027f);
    parts.insert(parts.end(), sight.begin(), sight.end());
    return parts;
}

// A semi-automatic marksman rifle in black: adjustable cheek rest, box magazine, ventilated
// handguard, long scope.
std::vector<WeaponPart> p88() {
    // The three handguard slots are thin boxes from x 0.026 to 0.028, resting on the side face at
    // 0.026. They are on the +X side only, which is the side the picture shows.
    std::vector<WeaponPart> parts = {
        box({0, -0.02f, 0.0f}, {0.04f, 0.09f, 0.17f}, kBlack),
        box({0, 0.036f, 0.0f}, {0.036f, 0.02f, 0.12f}, kPolymer),
        box({0, -0.03f, -0.09f}, {0.044f, 0.11f, 0.014f}, kRubber),
        box({0, 0.0f, 0.25f}, {0.048f, 0.06f, 0.24f}, kBlack),
        box({0, -0.06f, 0.15f}, {0.032f, 0.08f, 0.036f}, kBlack, -0.3f),
        box({0, -0.04f, 0.19f}, {0.01f, 0.006f, 0.05f}, kDarkMetal),
        box({0, -0.07f, 0.3f}, {0.03f, 0.08f, 0.05f}, kDarkMetal),
        box({-0.03f, 0.015f, 0.35f}, {0.02f, 0.008f, 0.008f}, kMetal),
        box({0, -0.004f, 0.44f}, {0.052f, 0.05f, 0.14f}, kBlack),
        box({0.027f, -0.004f, 0.41f}, {0.002f, 0.012f, 0.03f}, kDarkMetal),
        box({0.027f, -0.004f, 0.45f}, {0.002f, 0.012f, 0.03f}, kDarkMetal),
        box({0.027f, -0.004f, 0.49f}, {0.002f, 0.012f, 0.03f}, kDarkMetal),
        box({0, 0.05f, 0.2f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
        box({0, 0.05f, 0.33f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
        tube(0.51f, 0.58f, 0.02f, 0.012f, kDarkMetal),
        tube(0.58f, kMuzzleZ, 0.02f, 0.014f, kDarkMetal)};
    // Both rings, at z 0.2 and 0.33, meet the plain middle tube, which runs from 0.14 to about
    // 0.346; other ends for the sight would shift that stretch.
    const std::vector<WeaponPart> sight = scope(0.08f, 0.45f, 0.08f, 0.018f, 0.028f);
    parts.insert(parts.end(), sight.begin(), sight.end());
    return parts;
}

// An anti-materiel rifle in tan: skeleton stock, big box magazine, heavy barrel with a wide
// muzzle brake, the largest scope, bipod.
std::vector<WeaponPart> heavy() {
    // The stock is two bars with an opening of 0.075 between them. The pad's rear face at z -0.128
    // makes this the longest gun, 0.728, so it sets the width that the pictures of all the guns
    // are scaled by. The brake's box is 0.066 wide around a tube 0.048 across, so 0.009 sticks out
    // on each side.
    std::vector<WeaponPart> parts = {
        box({0, -0.03f, -0.12f}, {0.05f, 0.13f, 0.016f}, kRubber),
        box({0, -0.03f, -0.1f}, {0.045f, 0.12f, 0.03f}, kTan),
        box({0, 0.02f, -0.02f}, {0.04f, 0.02f, 0.16f}, kTan),
        box({0, -0.075f, -0.02f}, {0.04f, 0.02f, 0.16f}, kTan),
        box({0, -0.01f, 0.08f}, {0.042f, 0.07f, 0.06f}, kTan),
        box({0, 0.0f, 0.24f}, {0.064f, 0.08f, 0.26f}, kTan),
        box({0, 0.046f, 0.25f}, {0.03f, 0.012f, 0.28f}, kDarkMetal),
        box({0, -0.08f, 0.29f}, {0.04f, 0.09f, 0.07f}, kDarkMetal),
        box({0, -0.07f, 0.14f}, {0.034f, 0.08f, 0.036f}, kPolymer, -0.3f),
        box({0, -0.045f, 0.18f}, {0.012f, 0.006f, 0.05f}, kDarkMetal),
        box({0.05f, 0.015f, 0.2f}, {0.04f, 0.01f, 0.01f}, kMetal),
        ball({0.072f, 0.012f, 0.2f}, 0.012f, kDarkMetal),
        box({0, 0.0f, 0.43f}, {0.06f, 0.06f, 0.12f}, kTan),
        tube(0.37f, 0.55f, 0.02f, 0.016f, kDarkMetal),
        box({0, 0.02f, 0.578f}, {0.066f, 0.03f, 0.022f}, kDarkMetal),
        tube(0.55f, kMuzzleZ, 0.02f, 0.024f, kDarkMetal),
        box({0.02f, -0.075f, 0.5f}, {0.008f, 0.12f, 0.008f}, kDarkMetal, 0.5f),
        box({-0.02f, -0.075f, 0.5f}, {0.008f, 0.12f, 0.008f}, kDarkMetal, 0.5f)};
    const std::vector<WeaponPart> sight = scope(0.06f, 0.46f, 0.09f, 0.02f, 0.032f);
    parts.insert(parts.end(), sight.begin(), sight.end());
    return parts;
}

// The position in this list is the value of the look. A list with too few names would still
// compile and leave empty ones at the end, so a new look needs its entry here and in kParts.
constexpr std::array<std::string_view, kWeaponLooks> kNames = {"MP5A", "m4a1", "ShotGun", "AK47",
                                                               "Ak74", "Awm",  "P88",     "Heavy"};

}  // namespace

std::optional<WeaponLook> weapon_look_named(std::string_view name) {
    // The match is exact, case included: "AK47" is found at index 3, while "ak47" runs through the
    // list and gives none.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<WeaponLook>(i);
    return std::nullopt;
}

std::string_view weapon_look_name(WeaponLook look) {
    // The index is not checked, so the look must be one of the kWeaponLooks values. The view
    // refers to a string literal and stays valid for the whole run.
    return kNames[static_cast<std::size_t>(look)];
}

const std::vector<WeaponPart>& weapon_parts(WeaponLook look) {
    // Built once, on the first call, and the language guards that step against concurrent callers.
    // The vectors never change afterwards, so draw_weapon_picture can hold pointers to the parts
    // while it sorts them.
    static const std::array<std::vector<WeaponPart>, kWeaponLooks> kParts = {
        mp5a(), m4a1(), shotgun(), ak47(), ak74(), awm(), p88(), heavy()};
    return kParts[static_cast<std::size_t>(look)];
}

}  // namespace kw::window
