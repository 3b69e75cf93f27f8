/*
 * Assembles the parts of a soldier from blocks, boxes, ellipsoids, tubes and limbs that it places
 * through a ModelBuilder. A renderer's model name becomes a MeshKind in model_mesh, and
 * build_model later switches on that kind to run one part function. The part functions keep no
 * state and write only through the builder they are given. What they paint with cloth() follows
 * the instance's colour, while fixed() pins one of the palette colours.
 */
#include "platform/window/soldier_model.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <utility>

namespace kw::window {
namespace {

constexpr glm::vec3 kTanVest{0.45f, 0.39f, 0.27f};
constexpr glm::vec3 kTanPouch{0.37f, 0.32f, 0.21f};
constexpr glm::vec3 kBlackVest{0.085f, 0.085f, 0.095f};
constexpr glm::vec3 kBlackPouch{0.13f, 0.13f, 0.14f};
constexpr glm::vec3 kBelt{0.12f, 0.10f, 0.08f};
constexpr glm::vec3 kBoot{0.09f, 0.08f, 0.07f};
constexpr glm::vec3 kGlove{0.10f, 0.09f, 0.08f};
constexpr glm::vec3 kKneePad{0.15f, 0.14f, 0.12f};
constexpr glm::vec3 kStrap{0.09f, 0.09f, 0.08f};
constexpr glm::vec3 kEyes{0.16f, 0.11f, 0.09f};
constexpr glm::vec3 kGunMetal{0.08f, 0.08f, 0.09f};
constexpr glm::vec3 kGunWood{0.33f, 0.19f, 0.09f};

// The lookup table of model_mesh. A new model needs a row here, a case in build_model and a higher
// kMeshKinds, which now counts five unit shapes and these six.
constexpr std::pair<std::string_view, MeshKind> kModels[] = {
    {"soldier_torso_tan", MeshKind::SoldierTorsoTan},
    {"soldier_torso_black", MeshKind::SoldierTorsoBlack},
    {"soldier_head", MeshKind::SoldierHead},
    {"soldier_helmet", MeshKind::SoldierHelmet},
    {"soldier_leg", MeshKind::SoldierLeg},
    {"soldier_rifle", MeshKind::SoldierRifle}};

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Turns the local Z axis (tubes) up the Y axis.
glm::mat4 upright(glm::vec3 p) {
    // Minus 90 degrees about X carries (0, 0, 1) to (0, 1, 0). The translation is on the left, so
    // the turn happens first and p stays in the part's own axes.
    return glm::rotate(at(p), -0.5f * std::numbers::pi_v<float>, glm::vec3(1, 0, 0));
}

// Both torsos share this geometry and differ only in the two gear colours passed in.
void torso(ModelBuilder& m, glm::vec3 vest, glm::vec3 pouch) {
    m.block(at({0, -0.34f, 0}), {0.34f, 0.2f}, {0.36f, 0.21f}, 0.16f, cloth(0.85f));
    m.box(at({0, -0.25f, 0}), {0.38f, 0.06f, 0.23f}, fixed(kBelt));
    m.block(at({0, -0.02f, 0}), {0.34f, 0.2f}, {0.42f, 0.22f}, 0.44f, cloth());
    m.block(at({0, 0.23f, 0}), {0.44f, 0.22f}, {0.3f, 0.18f}, 0.14f, cloth());
    m.block(at({0, 0.31f, 0}), {0.16f, 0.14f}, {0.13f, 0.12f}, 0.05f, cloth(0.8f));
    for (const float x : {-0.215f, 0.215f})
        m.ellipsoid(at({x, 0.15f, 0.07f}), {0.075f, 0.085f, 0.1f}, 6, 4, cloth(0.95f));
    // The vest is about 0.3 deep against 0.22 at most for the chest, so it stands out front and
    // back. The pouches sit at z 0.165, just past its front face near 0.15.
    m.block(at({0, -0.01f, 0}), {0.37f, 0.29f}, {0.39f, 0.3f}, 0.36f, fixed(vest));
    for (const float x : {-0.11f, 0.11f})
        m.box(at({x, 0.2f, 0}), {0.07f, 0.07f, 0.28f}, fixed(vest));
    for (const float x : {-0.1f, 0.0f, 0.1f})
        m.box(at({x, -0.1f, 0.165f}), {0.085f, 0.11f, 0.05f}, fixed(pouch));
    m.box(at({0.05f, 0.02f, -0.175f}), {0.18f, 0.24f, 0.07f}, fixed(pouch));
}

void head(ModelBuilder& m) {
    m.ellipsoid(at({0, -0.005f, 0.005f}), {0.095f, 0.12f, 0.11f}, 8, 5, cloth());
    m.block(at({0, -0.085f, 0.035f}), {0.09f, 0.08f}, {0.13f, 0.11f}, 0.06f, cloth(0.95f));
    m.block(at({0, -0.01f, 0.112f}), {0.032f, 0.035f}, {0.02f, 0.012f}, 0.05f, cloth(0.93f));
    for (const float x : {-0.097f, 0.097f})
        m.box(at({x, 0, -0.005f}), {0.02f, 0.05f, 0.035f}, cloth(0.88f));
    // The face's surface is at about z 0.104 here, so eyes at 0.1 barely break through it; moved
    // back a centimetre they would sink into the head.
    for (const float x : {-0.036f, 0.036f})
        m.box(at({x, 0.022f, 0.1f}), {0.03f, 0.016f, 0.014f}, fixed(kEyes));
    m.tube(upright({0, -0.18f, -0.01f}), 0.055f, 0.05f, 0.1f, 6, cloth(0.85f));
}

void helmet(ModelBuilder& m) {
    // The origin lies 0.14 above the head's centre, so this shell is centred 0.08 above it. Its
    // radii have to stay larger than the head's (0.128 against 0.095 across) or the skin would
    // poke through.
    m.ellipsoid(at({0, -0.06f, -0.005f}), {0.128f, 0.11f, 0.145f}, 10, 6, cloth(), true);
    m.ellipsoid(at({0, -0.062f, -0.005f}), {0.14f, 0.016f, 0.158f}, 10, 2, cloth(0.8f));
    m.box(at({0, -0.03f, 0.136f}), {0.05f, 0.04f, 0.02f}, fixed(kStrap));
    for (const float x : {-0.1f, 0.1f})
        m.box(at({x, -0.145f, 0.02f}), {0.012f, 0.19f, 0.015f}, fixed(kStrap));
}

void leg(ModelBuilder& m) {
    const glm::vec3 side(1, 0, 0);
    // The thigh starts at 0.47, 2 cm above the hip pivot at 0.45, and ends at 0.03, below the
    // shin's start at 0.04. These overlaps keep the joints closed, and the shin begins with the
    // size the thigh ends with.
    m.limb({0, 0.47f, 0}, {0, 0.03f, 0.01f}, {0.17f, 0.19f}, {0.125f, 0.14f}, side, cloth());
    m.box(at({0, 0.03f, 0.07f}), {0.12f, 0.11f, 0.05f}, fixed(kKneePad));
    m.limb({0, 0.04f, 0.01f}, {0, -0.36f, -0.005f}, {0.125f, 0.14f}, {0.1f, 0.115f}, side,
           cloth(0.92f));
    m.block(at({0, -0.37f, 0}), {0.11f, 0.13f}, {0.1f, 0.12f}, 0.1f, fixed(kBoot));
    m.box(at({0, -0.42f, 0.04f}), {0.115f, 0.06f, 0.26f}, fixed(kBoot));
}

// The gun runs along +Z; limbs along it are as wide (x) as the first size and as tall as the
// second.
void rifle(ModelBuilder& m) {
    const glm::vec3 side(1, 0, 0);
    m.limb({0, -0.035f, -0.35f}, {0, -0.005f, -0.12f}, {0.04f, 0.13f}, {0.035f, 0.05f}, side,
           fixed(kGunWood));
    m.box(at({0, 0, -0.01f}), {0.05f, 0.07f, 0.22f}, fixed(kGunMetal));
    m.limb({0, -0.03f, -0.07f}, {0, -0.11f, -0.09f}, {0.03f, 0.04f}, {0.03f, 0.04f}, side,
           fixed(kGunWood));
    m.limb({0, -0.03f, 0.0f}, {0, -0.12f, 0.02f}, {0.028f, 0.06f}, {0.028f, 0.06f}, side,
           fixed(kGunMetal));
    // Starts at the point and size where the limb above ends, and leans further forward, so the
    // two read as one curved piece.
    m.limb({0, -0.12f, 0.02f}, {0, -0.19f, 0.065f}, {0.028f, 0.06f}, {0.028f, 0.055f}, side,
           fixed(kGunMetal));
    m.limb({0, -0.005f, 0.1f}, {0, -0.005f, 0.24f}, {0.05f, 0.06f}, {0.045f, 0.055f}, side,
           fixed(kGunWood));
    m.box(at({0, 0.03f, 0.17f}), {0.02f, 0.02f, 0.16f}, fixed(kGunMetal));
    // 0.2 plus the length of 0.15 puts the muzzle at 0.35.
    m.tube(at({0, 0.005f, 0.2f}), 0.011f, 0.011f, 0.15f, 6, fixed(kGunMetal));
    m.box(at({0, 0.04f, 0.31f}), {0.012f, 0.035f, 0.015f}, fixed(kGunMetal));

    // The arms: shoulders on the pitch line, elbows down and out, gloved hands on the grip
    // and the handguard.
    struct Arm {
        // The first three are points in the rifle's space; glove is the size of the box drawn at
        // the hand.
        glm::vec3 shoulder, elbow, hand, glove;
    };
    // Both shoulders keep y 0 and z -0.15, the pitch line, or they would swing away from the torso
    // when the rifle is raised. The second hand's z of 0.17 is the middle of the handguard, which
    // runs from 0.1 to 0.24.
    const Arm arms[] = {
        {{0.05f, 0, -0.15f}, {0.22f, -0.24f, -0.22f}, {0, -0.085f, -0.07f}, {0.055f, 0.08f, 0.07f}},
        {{-0.4f, 0, -0.15f}, {-0.24f, -0.21f, 0.04f}, {0, -0.045f, 0.17f}, {0.07f, 0.05f, 0.09f}}};
    for (const Arm& a : arms) {
        // The forearms run mostly along X, so Z orients the cross-section here instead of the
        // gun's side axis.
        m.limb(a.shoulder, a.elbow, {0.1f, 0.11f}, {0.085f, 0.09f}, glm::vec3(0, 0, 1),
               cloth(0.95f));
        m.limb(a.elbow, a.hand, {0.085f, 0.09f}, {0.07f, 0.075f}, glm::vec3(0, 0, 1), cloth());
        m.box(at(a.hand), a.glove, fixed(kGlove));
    }
}

}  // namespace

std::optional<MeshKind> model_mesh(std::string_view name) {
    // Names match exactly, case included; an empty name finds nothing.
    for (const auto& [model, kind] : kModels)
        if (model == name)
            return kind;
    return std::nullopt;
}

void build_model(MeshKind kind, ModelBuilder& out) {
    // Without a default label, compilers can warn when a new MeshKind has no case.
    switch (kind) {
        case MeshKind::SoldierTorsoTan:
            torso(out, kTanVest, kTanPouch);
            break;
        case MeshKind::SoldierTorsoBlack:
            torso(out, kBlackVest, kBlackPouch);
            break;
        case MeshKind::SoldierHead:
            head(out);
            break;
        case MeshKind::SoldierHelmet:
            helmet(out);
            break;
        case MeshKind::SoldierLeg:
            leg(out);
            break;
        case MeshKind::SoldierRifle:
            rifle(out);
            break;
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Capsule:
        case MeshKind::Plane:
        case MeshKind::Cylinder:
            break;
    }
}

}  // namespace kw::window
