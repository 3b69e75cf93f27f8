/*
 * Generates the tiling surface textures on the CPU from hashed noise, with no image files. For
 * each surface, make() runs one texel function over the whole tile into a field of colour, height
 * and openness, then packs that field into albedo and detail bytes. The second pass needs the
 * complete field because a normal is taken from neighbouring heights. Everything derives from
 * fixed seeds and lattice coordinates, so the result is the same on each run. Tiling rests on
 * wrapping lattice points and on spacings that divide the tile evenly. surface_textures() builds
 * all layers once and hands out the same array afterwards.
 */
#include "platform/window/surface_textures.hpp"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace kw::window {
namespace {

constexpr int kSize = kSurfaceTextureSize;

// Scrambles the bits so that neighbouring lattice points give unrelated values. Unsigned overflow
// wraps by definition, so the products are well defined.
std::uint32_t mix_bits(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A value in [0, 1) for a lattice point and a seed.
float hash(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = mix_bits(static_cast<std::uint32_t>(x) * 0x8da6b343U ^
                                     static_cast<std::uint32_t>(y) * 0xd8163841U ^ seed);
    // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

int wrap(int i, int period) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 with period
    // 32 gives -1, then 31.
    return ((i % period) + period) % period;
}

// Value noise on a lattice of `cells` by `rows` per tile, so it tiles; (u, v) in tiles.
float noise(float u, float v, int cells, int rows, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(rows);
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix);
    float fy = y - static_cast<float>(iy);
    // The smoothstep curve has zero slope at 0 and 1, which hides the lattice lines that plain
    // linear blending would show.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    // Corners wrap before hashing, so the cell at the right or bottom edge shares its far corners
    // with the first cell. That is what makes the noise tile.
    auto at = [&](int dx, int dy) { return hash(wrap(ix + dx, cells), wrap(iy + dy, rows), seed); };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return a + (b - a) * fy;
}

float noise(float u, float v, int cells, std::uint32_t seed) {
    return noise(u, v, cells, cells, seed);
}

// Octaves of noise from `cells` per tile up, in [0, 1].
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the lattice and halves the weight. Cell counts stay whole numbers,
        // so every octave still tiles, and the seed step keeps octaves from repeating one pattern.
        sum += weight * noise(u, v, cells << i, seed + static_cast<std::uint32_t>(i) * 977U);
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the range whatever the octave count; three octaves sum to
    // 0.875.
    return sum / total;
}

// What one texel of a layer holds before packing.
struct Texel {
    // The colour ends up in the albedo, openness in the detail alpha. Height isn't stored itself:
    // only its slope survives, as the normal.
    glm::vec3 color{0.5f};
    float height = 0.5f;
    float open = 1.0f;  // 0 in deep joints
};

// Distance in texels to the nearest line of a grid of `spacing` texels.
float to_line(float p, float spacing) {
    // Expects p at or above 0. With a spacing of 8, p = 7 leaves 7, and the nearer line is 1 away.
    const float f = std::fmod(p, spacing);
    return std::min(f, spacing - f);
}

// 2.4 m: 10 bricks of 24 cm across, 32 courses of 7.5 cm, running bond.
Texel brick(float x, float y) {
    const float course_height = kSize / 32.0f;
    const float brick_width = kSize / 10.0f;
    const int course = static_cast<int>(y / course_height);
    // Odd courses move by half a brick. The even number of courses keeps this alternation intact
    // where the tile repeats vertically.
    const float shifted = x + (course % 2 == 1 ? brick_width * 0.5f : 0.0f);
    // The shift pushes the last brick of an odd course into column 10. The modulo turns that into
    // 0, so both halves of the brick cut by the tile's edge hash to the same tone.
    const int column = static_cast<int>(shifted / brick_width) % 10;
    const float joint = std::min(to_line(shifted, brick_width), to_line(y, course_height));
    const float u = x / kSize;
    const float v = y / kSize;
    Texel t;
    const float grain = fbm(u, v, 32, 3, 11);
    if (joint < 1.1f) {
        t.color = glm::vec3(0.62f, 0.6f, 0.56f) * (0.85f + 0.25f * grain);
        t.height = 0.2f;
        t.open = 0.55f;
        return t;
    }
    const float r = hash(column, course, 12);
    // About 15 percent of the bricks come out darker.
    const float burnt = hash(column, course, 13) > 0.85f ? 0.7f : 1.0f;
    const glm::vec3 clay(0.56f + 0.12f * r, 0.27f + 0.06f * r, 0.18f + 0.03f * r);
    t.color = clay * burnt * (0.78f + 0.4f * grain);
    // Height and openness ramp up over the first 2.5 texels from the joint, which rounds the
    // brick's edges in the normals.
    t.height = 0.75f + 0.25f * grain * std::min(1.0f, joint / 2.5f);
    t.open = 0.8f + 0.2f * std::min(1.0f, joint / 2.5f);
    return t;
}

// 4 m of render: a trowelled grain, blotches and rain streaks down the wall.
Texel plaster(float x, float y) {
    const float u = x / kSize;
    const float v = y / kSize;
    Texel t;
    const float blotch = fbm(u, v, 4, 3, 21);
    const float grain = fbm(u, v, 64, 2, 22);
    // Four times as many cells across as down stretch the noise into vertical streaks; the coarse
    // second factor makes them fade in and out.
    const float streak = noise(u, v, 48, 12, 23) * fbm(u, v, 2, 2, 24);
    t.color = glm::vec3(0.5f * (0.86f + 0.3f * blotch + 0.22f * grain - 0.2f * streak));
    t.height = 0.5f + 0.5f * grain;
    return t;
}

// 3.2 m: cast panels of 1.6 m with grooves between them, form-tie holes, pores.
Texel concrete(float x, float y) {
    const float u = x / kSize;
    const float v = y / kSize;
    Texel t;
    const float cloud = fbm(u, v, 4, 4, 31);
    const float pores = hash(static_cast<int>(x), static_cast<int>(y), 32);
    const float groove = std::min(to_line(x, kSize / 2.0f), to_line(y, kSize / 2.0f));
    // The offset of an eighth puts the holes at 1/8, 3/8, 5/8 and 7/8 of the tile, four to a panel
    // and clear of the grooves at 0 and 1/2.
    const float tie_x = to_line(x + kSize / 8.0f, kSize / 4.0f);
    const float tie_y = to_line(y + kSize / 8.0f, kSize / 4.0f);
    float shade = 0.8f + 0.34f * cloud + 0.12f * pores;
    t.height = 0.7f + 0.1f * cloud;
    // Pores, tie holes and grooves apply in this order: the shades multiply, while the later
    // feature sets the final height and openness.
    if (pores > 0.97f) {
        shade *= 0.7f;
        t.height -= 0.3f;
    }
    if (tie_x * tie_x + tie_y * tie_y < 1.5f) {
        shade *= 0.8f;
        t.height = 0.3f;
        t.open = 0.6f;
    }
    if (groove < 1.5f) {
        shade *= 0.6f;
        t.height = 0.15f;
        t.open = 0.5f;
    }
    t.color = glm::vec3(0.5f * shade);
    return t;
}

// 2 m of roof gravel: stones of 2-4 cm, each its own tone, bedded in grit.
Texel gravel(float x, float y) {
    const float cell = 4.0f;
    const int cx = static_cast<int>(x / cell);
    const int cy = static_cast<int>(y / cell);
    const int cells = static_cast<int>(kSize / cell);
    float nearest = 1e9f;
    float tone = 0.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The hash uses the wrapped cell so stones match across the tile's edge, but the
            // position uses the unwrapped one so that distances stay short there.
            const int gx = wrap(cx + dx, cells);
            const int gy = wrap(cy + dy, cells);
            const float px = (static_cast<float>(cx + dx) + hash(gx, gy, 41)) * cell;
            const float py = (static_cast<float>(cy + dy) + hash(gx, gy, 42)) * cell;
            const float d = std::hypot(x - px, y - py);
            if (d < nearest) {
                nearest = d;
                tone = hash(gx, gy, 43);
            }
        }
    }
    Texel t;
    // A stone fades out 3 texels from its point. Points outside the three by three cells searched
    // are at least 4 texels away, so they could never show.
    const float stone = std::clamp(1.0f - nearest / (cell * 0.75f), 0.0f, 1.0f);
    const glm::vec3 pebble = tone < 0.2f   ? glm::vec3(0.36f, 0.34f, 0.3f)
                             : tone < 0.6f ? glm::vec3(0.52f, 0.5f, 0.47f)
                                           : glm::vec3(0.62f, 0.58f, 0.52f);
    t.color = glm::mix(glm::vec3(0.3f), pebble * (0.9f + 0.2f * tone), stone);
    t.height = stone;
    t.open = 0.6f + 0.4f * stone;
    return t;
}

// 4 m of road: coarse grain, a worn lighter band, cracks and a patch.
Texel asphalt(float x, float y) {
    const float u = x / kSize;
    const float v = y / kSize;
    Texel t;
    const float grain = hash(static_cast<int>(x), static_cast<int>(y), 51);
    const float wear = fbm(u, v, 3, 3, 52);
    // The noise crosses 0.5 along thin winding contours, and keeping only values within 0.012 of
    // it draws those as cracks.
    const float ridge = std::abs(fbm(u, v, 4, 4, 53) - 0.5f);
    float shade = 0.75f + 0.34f * grain + 0.3f * (wear - 0.5f);
    t.height = 0.5f + 0.4f * grain;
    if (ridge < 0.012f) {
        shade *= 0.55f;
        t.height = 0.1f;
        t.open = 0.6f;
    }
    if (noise(u, v, 2, 54) > 0.72f)
        shade *= 0.82f;  // a newer patch
    t.color = glm::vec3(0.5f * shade);
    return t;
}

// 3 m: four slabs of 1.5 m with mortar joints, each slab its own tone and tilt, chipped grit.
Texel slabs(float x, float y) {
    const float u = x / kSize;
    const float v = y / kSize;
    const float slab = kSize / 2.0f;
    const int sx = static_cast<int>(x / slab);
    const int sy = static_cast<int>(y / slab);
    const float joint = std::min(to_line(x, slab), to_line(y, slab));
    Texel t;
    const float grain = fbm(u, v, 64, 2, 61);
    // The joint returns before any tone or tilt is applied, so all joints look alike.
    if (joint < 1.5f) {
        t.color = glm::vec3(0.5f * 0.62f);
        t.height = 0.1f;
        t.open = 0.5f;
        return t;
    }
    const float tone = hash(sx, sy, 62);
    const float tilt_x = hash(sx, sy, 63) - 0.5f;
    const float tilt_y = hash(sx, sy, 64) - 0.5f;
    // Position within the slab from -0.5 to 0.5, so the tilt pivots on the slab's middle and
    // shifts the height by at most 0.05.
    const float fx = std::fmod(x, slab) / slab - 0.5f;
    const float fy = std::fmod(y, slab) / slab - 0.5f;
    t.color = glm::vec3(0.5f * (0.86f + 0.18f * tone + 0.3f * (grain - 0.5f)));
    t.height = 0.75f + 0.1f * (tilt_x * fx + tilt_y * fy) + 0.08f * grain;
    t.open = std::min(1.0f, 0.75f + 0.1f * joint);
    return t;
}

// Only the colour varies: six octaves from 4 cells up to 128. The constant height gives a flat
// normal.
Texel clouds(float x, float y) {
    Texel t;
    const float c = fbm(x / kSize, y / kSize, 4, 6, 71);
    t.color = glm::vec3(c);
    t.height = 0.5f;
    return t;
}

std::uint8_t byte(float v) {
    // Clamps first, as the shading factors can push a colour past 1, then adds 0.5 to round to
    // nearest: 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// How steep a height step of one texel is, per layer: the grooves' depth at their scale.
float relief(Surface s) {
    switch (s) {
        case Surface::Brick:
            return 3.0f;
        case Surface::Plaster:
            return 0.6f;
        case Surface::Concrete:
            return 2.0f;
        case Surface::Gravel:
            return 2.5f;
        case Surface::Asphalt:
            return 1.0f;
        case Surface::Slabs:
            return 2.5f;
        case Surface::Clouds:
            break;
    }
    return 0.0f;
}

SurfaceTexture make(Surface surface) {
    // Each value passed in needs a case below, because the pointer is called for every texel
    // without a test.
    Texel (*texel)(float, float) = nullptr;
    switch (surface) {
        case Surface::Brick:
            texel = brick;
            break;
        case Surface::Plaster:
            texel = plaster;
            break;
        case Surface::Concrete:
            texel = concrete;
            break;
        case Surface::Gravel:
            texel = gravel;
            break;
        case Surface::Asphalt:
            texel = asphalt;
            break;
        case Surface::Slabs:
            texel = slabs;
            break;
        case Surface::Clouds:
            texel = clouds;
            break;
    }
    const auto texels = static_cast<std::size_t>(kSize) * kSize;
    std::vector<Texel> field(texels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at texel centres, so x and y stay above 0 and below kSize, as to_line and
            // the integer casts expect.
            field[static_cast<std::size_t>(y * kSize + x)] =
                texel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
    // Gives each layer its own grime and speckle pattern.
    const auto seed = 80U + static_cast<std::uint32_t>(surface);
    auto height = [&](int x, int y) {
        return field[static_cast<std::size_t>(wrap(y, kSize) * kSize + wrap(x, kSize))].height;
    };
    SurfaceTexture out;
    out.albedo.resize(texels * 4);
    out.detail.resize(texels * 4);
    const float strength = relief(surface);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto i = static_cast<std::size_t>(y * kSize + x);
            const Texel& t = field[i];
            const float grime =
                fbm(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, 2, 3, seed);
            // Half the difference between the two neighbours is the slope per texel, and height()
            // wraps, so normals continue across the tile's edge. On brick, a rise from 0.2 to 0.75
            // gives -0.55 * 0.5 * 3 = -0.825, about -0.64 once normalised, stored as 46.
            const glm::vec3 n = glm::normalize(
                glm::vec3(-(height(x + 1, y) - height(x - 1, y)) * 0.5f * strength,
                          -(height(x, y + 1) - height(x, y - 1)) * 0.5f * strength, 1.0f));
            // A fine speckle that survives a few mip levels, so surfaces keep their grain
            // at a sniper's distances.
            const float speckle =
                surface == Surface::Clouds ? 1.0f : 0.86f + 0.28f * hash(x, y, seed);
            out.albedo[i * 4 + 0] = byte(t.color.r * speckle);
            out.albedo[i * 4 + 1] = byte(t.color.g * speckle);
            out.albedo[i * 4 + 2] = byte(t.color.b * speckle);
            // The albedo's alpha carries the grime, which the speckle leaves untouched.
            out.albedo[i * 4 + 3] = byte(grime);
            // Moves each component from -1..1 to 0..1 for storage; a flat texel becomes 128, 128,
            // 255.
            out.detail[i * 4 + 0] = byte(n.x * 0.5f + 0.5f);
            out.detail[i * 4 + 1] = byte(n.y * 0.5f + 0.5f);
            out.detail[i * 4 + 2] = byte(n.z * 0.5f + 0.5f);
            out.detail[i * 4 + 3] = byte(t.open);
        }
    }
    return out;
}

}  // namespace

const std::array<SurfaceTexture, kSurfaces>& surface_textures() {
    // Built on the first call, which takes the full cost; the language guarantees that concurrent
    // first callers wait for one build. The reference stays valid until the program's statics are
    // destroyed.
    static const std::array<SurfaceTexture, kSurfaces> layers = [] {
        std::array<SurfaceTexture, kSurfaces> made;
        for (std::size_t i = 0; i < kSurfaces; ++i)
            made[i] = make(static_cast<Surface>(i));
        return made;
    }();
    return layers;
}

}  // namespace kw::window
