/*
 * Paints small pictures from signed distances and packs them into one PNG sheet with a JSON index.
 * A painter takes a point, with y growing downwards, and the size of a pixel, and returns a
 * straight-alpha colour; inside it, shapes go on from back to front by passing the colour so far
 * through rimmed or layer. The table in drawings() ties names to painters, and its order decides
 * both the cell a picture lands in and its place in the index. write_interface_icons samples the
 * painters at pixel centres, then writes the image and, only if that worked, the index.
 */
#include "icon/interface_icons.hpp"

#include <cmath>
#include <cstdio>
#include <functional>

#include "icon/paint.hpp"

namespace kw::icon {
namespace {

// Every icon has a dark rim, so it reads over a bright sky as well as on a dark plate.
constexpr Rgba kInk{0.05f, 0.06f, 0.08f, 1.0f};
// In drawing units, not pixels: with 128-pixel cells a pixel is 2 / 128 * 1.08 = 0.0169 units, so
// the rim is about 4.4 pixels wide.
constexpr float kRim = 0.075f;
constexpr Rgba kWhite{0.96f, 0.97f, 0.98f, 1.0f};
constexpr Rgba kGold{0.98f, 0.77f, 0.24f, 1.0f};
constexpr Rgba kGoldDark{0.78f, 0.52f, 0.12f, 1.0f};
constexpr Rgba kGreen{0.28f, 0.66f, 0.36f, 1.0f};
constexpr Rgba kGreenPale{0.78f, 0.93f, 0.78f, 1.0f};
constexpr Rgba kRed{0.86f, 0.16f, 0.14f, 1.0f};
constexpr Rgba kSteel{0.72f, 0.76f, 0.82f, 1.0f};
constexpr Rgba kSlate{0.2f, 0.3f, 0.42f, 1.0f};

// Lighter at the top, darker at the bottom: a little volume on flat shapes.
Rgba lit(Rgba c, Point p) {
    // The factor runs from 1.12 at y = -1 through 1 at y = 0 to 0.88 at y = 1. Pale fills can pass
    // 1 near the top; store clamps them when the byte is made.
    const float k = 1.12f - 0.12f * (p.y + 1.0f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The shape with its rim, filled with `fill`.
Rgba rimmed(Rgba c, float d, Rgba fill, Point p, float px) {
    // Subtracting from a distance grows the shape, so the ink goes down first as a larger copy and
    // the fill then hides all but its outer band. Swapped, the ink would cover the fill.
    c = layer(c, d - kRim, kInk, px);
    return layer(c, d, lit(fill, p), px);
}

Rgba cash(Point p, float px) {
    // Alpha 0 leaves the ground of the cell transparent, and the first layer painted over it keeps
    // its own colour.
    Rgba c{0, 0, 0, 0};
    // A second note behind the first.
    const Point back{p.x + 0.16f, p.y + 0.18f};
    // Adding to p moves the shape the other way: this note is centred on (-0.16, -0.18), the front
    // one on (0.06, 0.06). Passing the moved point to rimmed as well keeps the shading fixed to
    // the note.
    c = rimmed(c, box(back, {0, 0}, 0.78f, 0.44f, 0.08f), {0.2f, 0.5f, 0.27f, 1}, back, px);
    const Point front{p.x - 0.06f, p.y - 0.06f};
    c = rimmed(c, box(front, {0, 0}, 0.78f, 0.44f, 0.08f), kGreen, front, px);
    // The absolute value of a distance less 0.03 turns the filled box into an outline 0.06 wide
    // along its edge.
    c = layer(c, std::abs(box(front, {0, 0}, 0.62f, 0.3f, 0.05f)) - 0.03f, kGreenPale, px);
    c = layer(c, circle(front, {0, 0}, 0.22f), kGreenPale, px);
    return layer(c, circle(front, {0, 0}, 0.12f), kGreen, px);
}

Rgba gold(Point p, float px) {
    // Three bars stacked: two below, one on top.
    const auto bar = [](Point q, Point at) {
        // Corners run round a trapezium with its wide side down: half width 0.42 at the base, 0.28
        // at the top.
        return polygon(q, {{at.x - 0.42f, at.y + 0.2f},
                           {at.x + 0.42f, at.y + 0.2f},
                           {at.x + 0.28f, at.y - 0.2f},
                           {at.x - 0.28f, at.y - 0.2f}});
    };
    Rgba c{0, 0, 0, 0};
    // The top bar comes last so that its rim falls over the two below.
    for (const Point at : {Point{-0.42f, 0.42f}, Point{0.42f, 0.42f}, Point{0.0f, -0.02f}}) {
        // Adding to a distance shrinks the shape. The lower bars would otherwise meet at x = 0;
        // this leaves 0.04 between them for the dark rims.
        const float d = bar(p, at) + 0.02f;
        c = rimmed(c, d, kGold, p, px);
        // A bright face on top of each bar.
        c = layer(c, std::max(d + 0.06f, p.y - (at.y - 0.04f)), {1.0f, 0.9f, 0.55f, 1}, px);
        // The larger of two distances keeps only what lies inside both, here the bar and the half
        // plane below at.y + 0.1. Unlike the bright face, this band has no inset and runs right up
        // to the rim.
        c = layer(c, std::max(d, -(p.y - (at.y + 0.1f))), kGoldDark, px);
    }
    return c;
}

Rgba medic(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    // The handle, then the case.
    const float handle =
        cut(box(p, {0, -0.6f}, 0.3f, 0.2f, 0.12f), box(p, {0, -0.56f}, 0.16f, 0.1f, 0.04f));
    // The handle reaches down to y = -0.4 and the case starts at -0.5, so painting the case second
    // hides the handle's lower bar.
    c = rimmed(c, handle, kSteel, p, px);
    c = rimmed(c, box(p, {0, 0.12f}, 0.82f, 0.62f, 0.16f), kWhite, p, px);
    const float cross =
        unite({box(p, {0, 0.12f}, 0.42f, 0.14f, 0.03f), box(p, {0, 0.12f}, 0.14f, 0.42f, 0.03f)});
    return layer(c, cross, kRed, px);
}

float speaker(Point p) {
    return unite(
        {box(p, {-0.52f, 0}, 0.18f, 0.22f, 0.04f),
         polygon(p, {{-0.42f, -0.22f}, {-0.02f, -0.58f}, {-0.02f, 0.58f}, {-0.42f, 0.22f}})});
}

Rgba sound_on(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    // Both waves face +x and open 0.85 radians, about 49 degrees, to either side.
    const float waves = unite({arc(p, {-0.1f, 0}, 0.34f, 0.07f, 0.0f, 0.85f),
                               arc(p, {-0.1f, 0}, 0.62f, 0.07f, 0.0f, 0.85f)});
    // Uniting before the rim gives speaker and waves one shared outline. The muted icon rims its
    // cross separately, because the cross has another colour and must stand out over the speaker.
    c = rimmed(c, unite({speaker(p), waves}), kWhite, p, px);
    return c;
}

Rgba sound_off(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    c = rimmed(c, speaker(p), kWhite, p, px);
    const float cross = unite({segment(p, {0.22f, -0.26f}, {0.72f, 0.26f}, 0.08f),
                               segment(p, {0.22f, 0.26f}, {0.72f, -0.26f}, 0.08f)});
    return rimmed(c, cross, kRed, p, px);
}

Rgba settings(Point p, float px) {
    const float r = std::hypot(p.x, p.y);
    const float angle = std::atan2(p.y, p.x);
    // Eight teeth: the rim swells where cos(8 a) is high, with sloped flanks.
    const float tooth = std::clamp(std::cos(8.0f * angle) * 2.2f + 0.4f, 0.0f, 1.0f);
    // The outer radius swings between 0.6 in the gaps and 0.8 on the teeth, and the cut opens a
    // hole of radius 0.24.
    const float gear = cut(r - (0.6f + 0.2f * tooth), r - 0.24f);
    // The outer radius changes with the angle, so this value climbs faster than a true distance on
    // the flanks. Scaling it leaves the outline where it is, since zero stays zero, but puts the
    // rim 0.075 / 0.85 = 0.088 out along the radius.
    return rimmed({0, 0, 0, 0}, gear * 0.85f, kWhite, p, px);
}

Rgba lock(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    // Facing -pi/2 is up, as y grows downwards, and a half angle of pi/2 gives the upper half
    // ring. The legs start at its two ends and run to y = 0.1, past the top of the body at -0.1,
    // which is painted over them.
    const float shackle = unite({arc(p, {0, -0.2f}, 0.36f, 0.1f, -1.5707963f, 1.5707963f),
                                 segment(p, {-0.36f, -0.2f}, {-0.36f, 0.1f}, 0.1f),
                                 segment(p, {0.36f, -0.2f}, {0.36f, 0.1f}, 0.1f)});
    c = rimmed(c, shackle, kSteel, p, px);
    c = rimmed(c, box(p, {0, 0.36f}, 0.62f, 0.46f, 0.12f), kGold, p, px);
    const float keyhole =
        unite({circle(p, {0, 0.28f}, 0.12f),
               polygon(p, {{-0.06f, 0.3f}, {0.06f, 0.3f}, {0.1f, 0.58f}, {-0.1f, 0.58f}})});
    return layer(c, keyhole, kInk, px);
}

Rgba star_icon(Point p, float px) {
    // The centre sits 0.06 low because a star reaches further up than down: its tips span y from
    // -0.82 to about 0.77, which is nearly even about the middle.
    Rgba c = rimmed({0, 0, 0, 0}, star(p, {0, 0.06f}, 0.88f, 0.38f), kGold, p, px);
    // A highlight on the upper left arms.
    return layer(c, std::max(star(p, {0, 0.06f}, 0.62f, 0.26f), p.x + p.y * 0.6f + 0.05f),
                 {1.0f, 0.92f, 0.6f, 0.8f}, px);
}

Rgba check(Point p, float px) {
    Rgba c = rimmed({0, 0, 0, 0}, circle(p, {0, 0}, 0.82f), kGreen, p, px);
    // The two strokes share the point (-0.1, 0.32), where their round ends make a smooth joint.
    const float tick = unite({segment(p, {-0.4f, 0.02f}, {-0.1f, 0.32f}, 0.11f),
                              segment(p, {-0.1f, 0.32f}, {0.44f, -0.28f}, 0.11f)});
    return layer(c, tick, kWhite, px);
}

Rgba play(Point p, float px) {
    // Together with the 0.06 taken off below, the triangle grows by 0.04, and growing a polygon's
    // distance rounds its corners.
    const float d = polygon(p, {{-0.42f, -0.66f}, {0.66f, 0.0f}, {-0.42f, 0.66f}}) + 0.02f;
    return rimmed({0, 0, 0, 0}, d - 0.06f, kWhite, p, px);
}

Rgba target(Point p, float px) {
    const float r = std::hypot(p.x, p.y);
    const float ring = std::abs(r - 0.56f) - 0.08f;
    // Round ends carry the hairs 0.07 further in, to 0.17 from the centre, where they meet the rim
    // of the red dot at 0.1 + 0.075.
    const float gap = 0.24f;
    const float hairs =
        unite({segment(p, {-0.9f, 0}, {-gap, 0}, 0.07f), segment(p, {gap, 0}, {0.9f, 0}, 0.07f),
               segment(p, {0, -0.9f}, {0, -gap}, 0.07f), segment(p, {0, gap}, {0, 0.9f}, 0.07f)});
    Rgba c = rimmed({0, 0, 0, 0}, unite({ring, hairs}), kWhite, p, px);
    return rimmed(c, circle(p, {0, 0}, 0.1f), kRed, p, px);
}

Rgba gift(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    const float bows = unite({arc(p, {-0.22f, -0.5f}, 0.18f, 0.07f, -2.4f, 1.6f),
                              arc(p, {0.22f, -0.5f}, 0.18f, 0.07f, -0.7f, 1.6f)});
    // The bows go behind the box and the lid, and the lid after the box, so that its rim draws the
    // line between them.
    c = rimmed(c, bows, kGold, p, px);
    c = rimmed(c, box(p, {0, 0.28f}, 0.66f, 0.5f, 0.08f), kRed, p, px);
    c = rimmed(c, box(p, {0, -0.26f}, 0.78f, 0.16f, 0.06f), kRed, p, px);
    // No rim here: the ribbon runs from y = -0.56 to 0.8 as one strip across both lid and box.
    c = layer(c, box(p, {0, 0.12f}, 0.12f, 0.68f, 0.0f), kGold, px);
    return c;
}

Rgba calendar(Point p, float px) {
    Rgba c = rimmed({0, 0, 0, 0}, box(p, {0, 0.1f}, 0.76f, 0.7f, 0.14f), kWhite, p, px);
    // Reusing the page's own box keeps the header inside its rounded corners; the second term ends
    // it at y = -0.3.
    c = layer(c, std::max(box(p, {0, 0.1f}, 0.76f, 0.7f, 0.14f), p.y + 0.3f), kRed, px);
    for (const float x : {-0.36f, 0.36f})
        c = rimmed(c, segment(p, {x, -0.78f}, {x, -0.52f}, 0.07f), kSteel, p, px);
    // Six day marks, at x = -0.4, 0 and 0.4 and at y = 0.1 and 0.42, all below the header.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Point at{-0.4f + 0.4f * static_cast<float>(col),
                           0.1f + 0.32f * static_cast<float>(row)};
            c = layer(c, box(p, at, 0.1f, 0.08f, 0.02f), kSlate, px);
        }
    }
    return c;
}

Rgba video(Point p, float px) {
    Rgba c = rimmed({0, 0, 0, 0}, box(p, {0, 0}, 0.86f, 0.62f, 0.14f), kSlate, p, px);
    return layer(c, polygon(p, {{-0.24f, -0.34f}, {0.38f, 0.0f}, {-0.24f, 0.34f}}), kWhite, px);
}

float shield_shape(Point p) {
    return polygon(p, {{-0.7f, -0.66f},
                       {0.0f, -0.86f},
                       {0.7f, -0.66f},
                       {0.68f, -0.1f},
                       {0.56f, 0.3f},
                       {0.32f, 0.6f},
                       {0.0f, 0.84f},
                       {-0.32f, 0.6f},
                       {-0.56f, 0.3f},
                       {-0.68f, -0.1f}});
}

Rgba shield(Point p, float px) {
    Rgba c = rimmed({0, 0, 0, 0}, shield_shape(p), kSlate, p, px);
    // Inset by 0.14 and limited to x below 0, this lights the left half only.
    c = layer(c, std::max(shield_shape(p) + 0.14f, p.x), {0.32f, 0.46f, 0.62f, 1}, px);
    return layer(c, star(p, {0, -0.02f}, 0.38f, 0.16f), kGold, px);
}

Rgba back(Point p, float px) {
    // The shaft begins at x = -0.2, a little inside the head that ends at -0.16, so no seam opens
    // between them.
    const float arrow = unite({polygon(p, {{-0.78f, 0.0f}, {-0.16f, -0.56f}, {-0.16f, 0.56f}}),
                               box(p, {0.26f, 0}, 0.46f, 0.16f, 0.04f)});
    return rimmed({0, 0, 0, 0}, arrow, kWhite, p, px);
}

Rgba power(Point p, float px) {
    // Facing +pi/2 is down. A half angle of 2.45 leaves 2 * (pi - 2.45) = 1.38 radians open at the
    // top, where the bar stands.
    const float ring = arc(p, {0, 0.06f}, 0.56f, 0.1f, 1.5707963f, 2.45f);
    const float bar = segment(p, {0, -0.78f}, {0, -0.08f}, 0.1f);
    return rimmed({0, 0, 0, 0}, unite({ring, bar}), kWhite, p, px);
}

Rgba share(Point p, float px) {
    const Point a{0.46f, -0.52f};
    const Point b{-0.46f, 0.0f};
    const Point d{0.46f, 0.52f};
    const float links = unite({segment(p, a, b, 0.07f), segment(p, b, d, 0.07f)});
    const float dots = unite({circle(p, a, 0.22f), circle(p, b, 0.22f), circle(p, d, 0.22f)});
    return rimmed({0, 0, 0, 0}, unite({links, dots}), kWhite, p, px);
}

Rgba rate(Point p, float px) {
    // The same kind of outline as on the banknote, here a stroke 0.14 wide.
    const float outline = std::abs(star(p, {0, 0.06f}, 0.82f, 0.36f)) - 0.07f;
    return rimmed({0, 0, 0, 0}, outline, kWhite, p, px);
}

Rgba more(Point p, float px) {
    Rgba c{0, 0, 0, 0};
    const Rgba colours[] = {kWhite, kGold, kGold, kWhite};
    for (int i = 0; i < 4; ++i) {
        // Odd i goes right and i from 2 goes down, so the gold squares, 1 and 2, lie on one
        // diagonal.
        const Point at{i % 2 == 0 ? -0.38f : 0.38f, i < 2 ? -0.38f : 0.38f};
        c = rimmed(c, box(p, at, 0.28f, 0.28f, 0.08f), colours[i], p, px);
    }
    return c;
}

struct Drawing {
    // Goes into the JSON index unescaped, so it must hold no quote or backslash.
    const char* name;
    std::function<Rgba(Point, float)> paint;
};

// Built on the first call and shared afterwards. A new entry at the end leaves the cells of the
// others alone; one in the middle shifts those after it.
const std::vector<Drawing>& drawings() {
    static const std::vector<Drawing> list = {
        {"cash", cash},         {"gold", gold},           {"medic", medic},
        {"sound_on", sound_on}, {"sound_off", sound_off}, {"settings", settings},
        {"lock", lock},         {"star", star_icon},      {"check", check},
        {"play", play},         {"target", target},       {"gift", gift},
        {"calendar", calendar}, {"video", video},         {"shield", shield},
        {"back", back},         {"power", power},         {"share", share},
        {"rate", rate},         {"more", more},
    };
    return list;
}

constexpr int kColumns = 5;

}  // namespace

// Taken from the same table as the sheet, so names and cells cannot drift apart. The list is made
// once and the reference stays valid.
const std::vector<std::string>& interface_icon_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Drawing& d : drawings())
            out.emplace_back(d.name);
        return out;
    }();
    return names;
}

// `cell` must be positive, since the pixel size divides by it. If only the index fails, the new
// PNG stays on disk.
std::string write_interface_icons(const std::string& png, const std::string& index, int cell) {
    const auto& list = drawings();
    // Rounds up: 20 icons make 24 / 5 = 4 rows, 21 would make 5.
    const int rows = (static_cast<int>(list.size()) + kColumns - 1) / kColumns;
    const int width = cell * kColumns;
    const int height = cell * rows;
    // Zeroed, so cells left over in the last row stay transparent.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    const float px = 2.0f / static_cast<float>(cell);
    for (std::size_t n = 0; n < list.size(); ++n) {
        // Icon 7, star, falls in column 2 of row 1: with 128-pixel cells its corner is (256, 128).
        const int x0 = static_cast<int>(n % kColumns) * cell;
        const int y0 = static_cast<int>(n / kColumns) * cell;
        for (int j = 0; j < cell; ++j) {
            for (int i = 0; i < cell; ++i) {
                // A small margin in each cell, so that filtering never bleeds a neighbour in.
                const Point p{((static_cast<float>(i) + 0.5f) * px - 1.0f) * 1.08f,
                              ((static_cast<float>(j) + 0.5f) * px - 1.0f) * 1.08f};
                const std::size_t at =
                    (static_cast<std::size_t>(y0 + j) * width + static_cast<std::size_t>(x0 + i)) *
                    4;
                // The pixel size takes the same 1.08 as the point; otherwise edges would no longer
                // blend over exactly one pixel.
                store(list[n].paint(p, px * 1.08f), &pixels[at]);
            }
        }
    }
    if (!write_png(png, width, height, pixels))
        return "cannot write " + png;
    std::FILE* out = std::fopen(index.c_str(), "w");
    if (out == nullptr)
        return "cannot write " + index;
    std::fprintf(out, "{\"cell\": %d, \"columns\": %d, \"icons\": [", cell, kColumns);
    for (std::size_t n = 0; n < list.size(); ++n)
        std::fprintf(out, "%s\"%s\"", n == 0 ? "" : ", ", list[n].name);
    std::fprintf(out, "]}\n");
    // Buffered text may reach the disk only on closing, so a failed write can first show here.
    if (std::fclose(out) != 0)
        return "cannot write " + index;
    return {};
}

}  // namespace kw::icon
