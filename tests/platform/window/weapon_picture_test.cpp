#include "platform/window/weapon_picture.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

namespace kw::window {
namespace {

// Draws a picture and returns the bounds of everything it put down.
struct Drawn {
    glm::vec2 lo{1e9f};
    glm::vec2 hi{-1e9f};
    std::size_t vertices = 0;
};

Drawn draw(WeaponLook look, glm::vec2 min, glm::vec2 max) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    draw_weapon_picture(list, look, min, max, 1.0f);
    Drawn d;
    for (const ImDrawVert& vtx : list.VtxBuffer) {
        d.lo = glm::min(d.lo, glm::vec2(vtx.pos.x, vtx.pos.y));
        d.hi = glm::max(d.hi, glm::vec2(vtx.pos.x, vtx.pos.y));
    }
    d.vertices = static_cast<std::size_t>(list.VtxBuffer.Size);
    return d;
}

class WeaponPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGui::GetIO().Fonts->Build();
    }
    void TearDown() override { ImGui::DestroyContext(); }
};

// Every gun stays inside its frame (a pixel of outline aside), whatever the frame's shape, with
// the muzzle to the right; all are drawn at one scale, so the largest fills its frame along one
// axis and a sub-machine gun comes out shorter than a sniper rifle.
TEST_F(WeaponPicture, GunsShareOneScaleInsideTheirFrames) {
    const std::pair<glm::vec2, glm::vec2> frames[] = {
        {{100, 50}, {400, 150}}, {{0, 0}, {80, 200}}, {{10, 10}, {30, 18}}};
    const char* names[] = {"gun_mp5a", "gun_m4a1", "gun_shotgun", "gun_ak47",
                           "gun_ak74", "gun_awm",  "gun_p88",     "gun_heavy"};
    for (const auto& [min, max] : frames) {
        SCOPED_TRACE(testing::Message() << max.x - min.x << "x" << max.y - min.y);
        float widest = 0.0f;
        for (const char* name : names) {
            SCOPED_TRACE(name);
            const auto look = weapon_picture_look(name);
            ASSERT_TRUE(look.has_value());
            const Drawn d = draw(*look, min, max);
            ASSERT_GT(d.vertices, 0u);
            EXPECT_GE(d.lo.x, min.x - 1.5f);
            EXPECT_GE(d.lo.y, min.y - 1.5f);
            EXPECT_LE(d.hi.x, max.x + 1.5f);
            EXPECT_LE(d.hi.y, max.y + 1.5f);
            const glm::vec2 drift = (d.lo + d.hi) * 0.5f - (min + max) * 0.5f;
            EXPECT_LT(glm::length(drift), 2.0f);
            widest = std::max(widest, std::max((d.hi.x - d.lo.x) / (max.x - min.x),
                                               (d.hi.y - d.lo.y) / (max.y - min.y)));
        }
        EXPECT_GT(widest, 0.85f);
        const Drawn smg = draw(WeaponLook::MP5A, min, max);
        const Drawn sniper = draw(WeaponLook::Awm, min, max);
        EXPECT_LT(smg.hi.x - smg.lo.x, 0.85f * (sniper.hi.x - sniper.lo.x));
    }
    for (const char* other : {"gun_", "plate", "gun_pistol", "gun_mp5", "MP5A"})
        EXPECT_FALSE(weapon_picture_look(other).has_value()) << other;
}

// The picture is a side view: a long gun is wider than tall, and a scope stands above the
// barrel, so a scoped rifle's picture is taller than the shotgun's at the same width.
TEST_F(WeaponPicture, LongGunsLieFlatAndTheScopeRaisesTheSniper) {
    const Drawn sniper = draw(WeaponLook::Awm, {0, 0}, {300, 300});
    const Drawn shotgun = draw(WeaponLook::ShotGun, {0, 0}, {300, 300});
    for (const Drawn& d : {sniper, shotgun})
        EXPECT_GT(d.hi.x - d.lo.x, 3.0f * (d.hi.y - d.lo.y));
    EXPECT_GT((sniper.hi.y - sniper.lo.y) / (sniper.hi.x - sniper.lo.x),
              (shotgun.hi.y - shotgun.lo.y) / (shotgun.hi.x - shotgun.lo.x));
}

}  // namespace
}  // namespace kw::window
