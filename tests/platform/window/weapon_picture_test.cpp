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

// Every gun fills its frame along one axis and stays inside it (a pixel of outline aside),
// whatever the frame's shape, with the muzzle to the right.
TEST_F(WeaponPicture, EachGunFitsItsFrameCentred) {
    const std::pair<glm::vec2, glm::vec2> frames[] = {
        {{100, 50}, {400, 150}}, {{0, 0}, {80, 200}}, {{10, 10}, {30, 18}}};
    for (const char* name : {"gun_pistol", "gun_rifle", "gun_sniper", "gun_shotgun", "gun_heavy"}) {
        const auto look = weapon_picture_look(name);
        ASSERT_TRUE(look.has_value()) << name;
        for (const auto& [min, max] : frames) {
            SCOPED_TRACE(testing::Message()
                         << name << " in " << max.x - min.x << "x" << max.y - min.y);
            const Drawn d = draw(*look, min, max);
            ASSERT_GT(d.vertices, 0u);
            EXPECT_GE(d.lo.x, min.x - 1.5f);
            EXPECT_GE(d.lo.y, min.y - 1.5f);
            EXPECT_LE(d.hi.x, max.x + 1.5f);
            EXPECT_LE(d.hi.y, max.y + 1.5f);
            const glm::vec2 share = (d.hi - d.lo) / (max - min);
            EXPECT_GT(std::max(share.x, share.y), 0.85f);
            const glm::vec2 drift = (d.lo + d.hi) * 0.5f - (min + max) * 0.5f;
            EXPECT_LT(glm::length(drift), 2.0f);
        }
    }
    EXPECT_FALSE(weapon_picture_look("gun_").has_value());
    EXPECT_FALSE(weapon_picture_look("plate").has_value());
}

// The picture is a side view: a long gun is wider than tall, the sniper's scope stands above
// its barrel, so its picture is taller than the shotgun's at the same width.
TEST_F(WeaponPicture, LongGunsLieFlatAndTheScopeRaisesTheSniper) {
    const Drawn sniper = draw(WeaponLook::Sniper, {0, 0}, {300, 300});
    const Drawn shotgun = draw(WeaponLook::Shotgun, {0, 0}, {300, 300});
    for (const Drawn& d : {sniper, shotgun})
        EXPECT_GT(d.hi.x - d.lo.x, 3.0f * (d.hi.y - d.lo.y));
    EXPECT_GT((sniper.hi.y - sniper.lo.y) / (sniper.hi.x - sniper.lo.x),
              (shotgun.hi.y - shotgun.lo.y) / (shotgun.hi.x - shotgun.lo.x));
}

}  // namespace
}  // namespace kw::window
