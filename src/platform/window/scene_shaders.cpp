/*
 * Holds the GLSL texts that shade instanced shapes, write their depth alone and paint the sky
 * behind them. A shape's vertices are placed in the world and in the sun's clip space, then the
 * fragment stage turns colour and pattern into a surface and lights it. The texts carry no
 * #version line and test DETAIL, PATTERN and the pattern names, so a preamble must define these
 * before a text compiles. Both stages of a shape program need the same DETAIL value, because it
 * adds outputs that the fragment stage reads. Sky and window reflections share the
 * horizon-to-zenith curve, so a change to one belongs in both.
 */
#include "platform/window/scene_shaders.hpp"

namespace kw::window {

const char* const kShapeVertexShader = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
layout(location = 8) in vec3 i_size;
layout(location = 9) in vec4 a_paint;

uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;

// The depth pre-pass and the shading pass must agree to the bit.
invariant gl_Position;

out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
flat out vec3 v_local_normal;
out vec4 v_color;
flat out vec3 v_size;
flat out float v_variant;
out vec4 v_light;
#if DETAIL
// World directions of the face's texture axes: along its width and up it (along z on tops).
flat out vec3 v_tangent;
flat out vec3 v_bitangent;
#endif

void main() {
    vec3 local = a_position.xyz;
    if (i_params.y > 0.0)
        local = a_position.xyz * i_params.y + vec3(0.0, a_position.w * i_params.z, 0.0);
    vec4 world = i_model * vec4(local, 1.0);
    v_world = world.xyz;
    v_normal = normalize(transpose(inverse(mat3(i_model))) * a_normal);
    v_local = a_position.xyz;
    v_local_normal = a_normal;
    v_color = vec4(mix(a_paint.rgb, i_color.rgb, a_paint.a), i_color.a);
    v_size = i_size;
    v_variant = fract(sin(dot(i_model[3].xz, vec2(12.9898, 78.233))) * 43758.5453);
    v_light = u_light_view_proj * world;
#if DETAIL
    bool side = abs(a_normal.x) > 0.5;
    bool top = abs(a_normal.y) > 0.5;
    v_tangent = normalize(mat3(i_model) * (side ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0)));
    v_bitangent = normalize(mat3(i_model) * (top ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0)));
#endif
    gl_Position = u_view_proj * world;
}
)";

// pattern() must fill both `p` and `plain` on every path, since main() runs picked(p) before it
// looks at the returned flag. Tints are passed doubled because a layer averages about 0.5: a base
// of 0.3 becomes 0.6 and comes out near 0.3. In lighting, `open` dims only the ambient part and
// `diffuse` only the sun's, while `emit` is added unlit, before fog. The point light fades with
// the square of the remaining reach, so at 5 of a range of 10 it gives 0.5 x 0.5 = 0.25. Linear
// fog divides by end minus start, which must therefore differ. UNLIT skips all this, fog included.
const char* const kShapeFragmentShader = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
flat in vec3 v_local_normal;
in vec4 v_color;
flat in vec3 v_size;
flat in float v_variant;
in vec4 v_light;
#if DETAIL
flat in vec3 v_tangent;
flat in vec3 v_bitangent;
uniform sampler2DArray u_albedo;
uniform sampler2DArray u_detail;
#endif

uniform vec3 u_camera;
uniform vec3 u_sun_direction;  // the way the light travels
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_equator;
uniform vec3 u_ambient_ground;
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform int u_fog;  // 0: none, 1: exponential, 2: linear
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_fog_start;
uniform float u_fog_end;
uniform int u_shadows;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
uniform vec3 u_point_position;  // one point light (a muzzle flash); range 0: none
uniform vec3 u_point_color;
uniform float u_point_range;

out vec4 o_color;

// Layers of the surface texture array.
const float BRICK = 0.0;
const float PLASTER = 1.0;
const float CONCRETE = 2.0;
const float GRAVEL = 3.0;
const float ASPHALT = 4.0;
const float SLABS = 5.0;

// What a pattern gives the lighting: colour, the normal in the face's own frame, how open the
// spot is to the sky, light of its own (lit windows, reflections) and how much of the sun's
// diffuse light it takes (glass takes little).
struct Surface {
    vec3 albedo;
    vec3 normal;
    float open;
    vec3 emit;
    float diffuse;
};

Surface surface(vec3 albedo) { return Surface(albedo, vec3(0.0, 0.0, 1.0), 1.0, vec3(0.0), 1.0); }

// Where a pattern reads the texture array: one layer at one spot (in tiles), tinted, darkened
// by `factor`, less open to the sky by `open`, and painted over by `paint` at `paint_amount`.
// Each pattern picks one, so a pixel reads the array once: a software renderer runs every
// branch of a shader for every pixel, so a read in each branch would cost them all.
struct Pick {
    float layer;
    vec2 uv;
    vec3 tint;
    float factor;
    float open;
    vec3 paint;
    float paint_amount;
};

Pick pick(float layer, vec2 uv, vec3 tint) { return Pick(layer, uv, tint, 1.0, 1.0, vec3(0.0), 0.0); }

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

#if DETAIL
// A texel of a layer at `uv` (in tiles), scaled by `tint`: colour, normal and openness.
Surface textured(float layer, vec2 uv, vec3 tint) {
    vec4 a = texture(u_albedo, vec3(uv, layer));
    vec4 d = texture(u_detail, vec3(uv, layer));
    return Surface(a.rgb * tint, d.xyz * 2.0 - 1.0, d.a, vec3(0.0), 1.0);
}
// Coarse grime of a layer, 0 .. 1.
float grime(float layer, vec2 uv) { return texture(u_albedo, vec3(uv, layer)).a; }

vec3 sky_along(vec3 dir) {
    if (dir.y < 0.0)
        return mix(u_sky_horizon, u_ambient_ground, min(-dir.y * 3.0, 1.0)) * 0.6;
    return mix(u_sky_horizon, u_sky_zenith, pow(dir.y, 0.6));
}
#else
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
// The layers' colours average a mid grey, which the tints assume.
Surface textured(float layer, vec2 uv, vec3 tint) {
    return surface(tint * (0.46 + 0.08 * noise(uv * 3.0)));
}
float grime(float layer, vec2 uv) { return 0.5; }
#endif

Surface picked(Pick p) {
    Surface s = textured(p.layer, p.uv, p.tint);
    s.albedo = mix(s.albedo * p.factor, p.paint, p.paint_amount);
    s.open *= p.open;
    return s;
}

#if PATTERN == FACADE
// The wall of a building by its colour: red ones are brick, pale warm ones rendered, grey and
// blue-grey ones cast concrete; a few rendered ones show their brick.
float wall_layer(vec3 tint) {
    if (tint.r > tint.b + 0.3 && tint.r > tint.g + 0.18)
        return BRICK;
    if (tint.r > tint.b + 0.15)
        return v_variant > 0.8 ? BRICK : PLASTER;
    return CONCRETE;
}

Pick wall(vec2 at, vec3 tint) {
    float layer = wall_layer(tint);
#if DETAIL
    if (layer == BRICK)
        return pick(BRICK, at / 2.4, mix(vec3(1.0), tint * 1.5, 0.3));
#endif
    return pick(layer, at / (layer == BRICK ? 2.4 : layer == PLASTER ? 4.0 : 3.2), tint * 2.0);
}

// A window pane: the room behind it and, at glancing views, the sky it reflects. Some rooms
// are lit, some have their blinds half down.
Surface pane(vec2 cell, float up, float r) {
    float blind = hash(cell + v_variant * 5.0 + 3.1);
    vec3 room = mix(vec3(0.07, 0.08, 0.1), vec3(0.2, 0.16, 0.12), hash(cell + 9.7));
    room *= 0.7 + 0.6 * up;
    vec3 emit = vec3(0.0);
    if (r > 0.9) {
        room = vec3(0.25, 0.22, 0.16);
        emit = vec3(0.35, 0.3, 0.18) * (0.6 + 0.4 * up);
    }
    if (blind > 0.65 && up > 1.0 - (blind - 0.65) * 2.5)
        return Surface(vec3(0.62, 0.58, 0.5), vec3(0.0, 0.0, 1.0), 0.9, vec3(0.0), 0.6);
#if DETAIL
    vec3 n = normalize(v_normal);
    vec3 view = normalize(v_world - u_camera);
    float fresnel = 0.12 + 0.88 * pow(1.0 - max(dot(-view, n), 0.0), 5.0);
    float mirror = clamp(0.2 + fresnel, 0.0, 0.9);
    emit = emit * (1.0 - mirror) + sky_along(reflect(view, n)) * mirror;
    return Surface(room * (1.0 - mirror), vec3(0.0, 0.0, 1.0), 1.0, emit, 0.4);
#else
    vec3 glass = mix(vec3(0.12, 0.16, 0.22), vec3(0.4, 0.5, 0.62), up);
    return Surface(r > 0.9 ? room : glass * (0.8 + 0.4 * r), vec3(0.0, 0.0, 1.0), 1.0, emit, 1.0);
#endif
}

// A roof: gravel behind the parapet, darker where the parapet shades it, air-conditioning
// units and round vents. True when `plain` is the surface, with no texture.
bool roof(vec3 tint, out Pick p, out Surface plain) {
    vec2 m = v_local.xz * v_size.xz;
    vec2 half_size = v_size.xz * 0.5;
    float edge = min(half_size.x - abs(m.x), half_size.y - abs(m.y));
    plain = surface(tint * 1.1);
    p = pick(GRAVEL, m / 2.0, vec3(0.72, 0.7, 0.66));
    p.open = mix(0.55, 1.0, smoothstep(0.4, 1.6, edge));
    if (edge < 0.45)
        return true;
    vec2 unit = floor((m + half_size) / 6.0);
    vec2 in_unit = fract((m + half_size) / 6.0) * 6.0 - 3.0;
    if (hash(unit + v_variant) > 0.86 && edge > 2.0 && max(abs(in_unit.x), abs(in_unit.y)) < 1.3) {
        float fan = length(in_unit - vec2(0.4, 0.0));
        p = pick(CONCRETE, m / 3.2, vec3(1.1, 1.12, 1.16));
        if (fan < 0.55)
            p.factor = fan < 0.12 ? 0.6 : 0.35 + 0.15 * step(0.5, fract(fan * 9.0));
        else
            p.factor = abs(in_unit.x) > 1.15 || abs(in_unit.y) > 1.15 ? 0.8 : 1.0;
        return false;
    }
    vec2 vent = fract((m + half_size) / 3.0) * 3.0 - 1.5;
    float r = length(vent);
    plain = surface(r < 0.2 ? vec3(0.12) : vec3(0.5, 0.5, 0.52));
    return hash(floor((m + half_size) / 3.0) + v_variant * 3.0) > 0.9 && edge > 1.5 && r < 0.3;
}

// Building: window grid on the walls, a ground-floor band of shop fronts, a cornice. True when
// `plain` is the surface (glass, roof edges, vents), with no texture.
bool pattern(vec3 base, out Pick p, out Surface plain) {
    vec3 tint = base * mix(0.82, 1.12, v_variant);
    if (abs(v_local_normal.y) > 0.5)
        return roof(tint, p, plain);
    float u = abs(v_local_normal.x) > 0.5 ? v_local.z * v_size.z : v_local.x * v_size.x;
    float v = (v_local.y + 0.5) * v_size.y;
    float width = abs(v_local_normal.x) > 0.5 ? v_size.z : v_size.x;
    p = wall(vec2(u, v), tint);
    plain = surface(tint);
    if (v > v_size.y - 0.7) {
        p.factor = 1.15;  // parapet cap
        return false;
    }
    if (v > v_size.y - 0.9) {
        p.factor = 0.7;
        return false;
    }
    // The wall's foot lies in the street's shade.
    p.open = mix(0.65, 1.0, smoothstep(0.0, 1.5, v));
    float bay = width / max(1.0, floor(width / 3.0));
    float cu = fract((u + width * 0.5) / bay);
    float cell_u = floor((u + width * 0.5) / bay);
    if (v < 4.0) {
        // ground floor: shop windows and a dark plinth
        if (v < 0.4) {
            p.factor = 0.45;
            return false;
        }
        if (cu > 0.12 && cu < 0.88 && v > 0.9 && v < 3.3) {
            plain = pane(vec2(cell_u, 7.0), smoothstep(0.9, 3.3, v),
                         0.15 + hash(vec2(cell_u, 7.0) + v_variant) * 0.9);
            return true;
        }
        p.factor = 0.78;
        return false;
    }
    float floor_height = 3.2;
    float cv = fract((v - 4.0) / floor_height);
    float cell_v = floor((v - 4.0) / floor_height);
    if (cv < 0.06) {
        p.factor = 0.82;  // floor line
        return false;
    }
    if (cu > 0.22 && cu < 0.78 && cv > 0.3 && cv < 0.85) {
        float frame = step(cu, 0.26) + step(0.74, cu) + step(cv, 0.34) + step(0.81, cv);
        if (frame > 0.0) {
            p.factor = 0.6;
            return false;
        }
        plain = pane(vec2(cell_u, cell_v), smoothstep(0.3, 0.85, cv),
                     hash(vec2(cell_u, cell_v) + v_variant * 17.0));
        return true;
    }
    // The sill's shadow under each window.
    if (cu > 0.2 && cu < 0.8 && cv > 0.25 && cv <= 0.3)
        p.factor = 0.75;
    return false;
}
#elif PATTERN == STREET
// Street grid from world position: asphalt with lane marks and crossings, kerbs, pavements.
bool pattern(vec3 base, out Pick p, out Surface plain) {
    const float block = 40.0;
    const float road = 5.5;
    const float walk = 3.5;
    plain = surface(base);
    vec2 w = v_world.xz;
    vec2 c = abs(w - block * floor(w / block + 0.5));
    float d = min(c.x, c.y);
    if (d >= road + 0.25) {
        p = pick(SLABS, w / 3.0, d < road + walk ? vec3(1.04, 1.02, 0.98) : base * 2.0);
        return false;
    }
    if (d >= road) {
        p = pick(CONCRETE, w / 3.2, vec3(1.2, 1.2, 1.16));  // kerb
        return false;
    }
    p = pick(ASPHALT, w / 4.0, vec3(0.34, 0.34, 0.36));
    float stain = grime(ASPHALT, w / 23.0);
    p.factor = 0.8 + 0.4 * stain;
    if (d > road - 0.35)
        p.open = 0.75;  // the gutter along the kerb
    bool along_z = c.x < road && c.y >= road;
    bool along_x = c.y < road && c.x >= road;
    float across = along_z ? c.x : c.y;
    float along = along_z ? w.y : w.x;
    // Worn paint: the asphalt's grain shows through where the stains are.
    float paint = stain > 0.62 ? 0.6 : 1.0;
    if (along_z || along_x) {
        float to_crossing = (along_z ? c.y : c.x) - road;
        if (to_crossing < 3.0 && fract(across / 1.1) < 0.5)
            p.factor *= mix(1.0, 4.6, paint);  // zebra crossing
        else if (across < 0.1 && fract(along / 6.0) < 0.5) {
            p.paint = vec3(0.85, 0.75, 0.3);  // dashed centre line
            p.paint_amount = paint;
        } else if (across > road - 0.45 && across < road - 0.3)
            p.factor *= mix(1.0, 4.7, paint);  // edge line
    }
    return false;
}
#elif PATTERN == PAVEMENT
bool pattern(vec3 base, out Pick p, out Surface plain) {
    plain = surface(base);
    p = pick(SLABS, v_world.xz / 1.8, base * 2.0);
    return false;
}
#elif PATTERN == STONE
// Cast stone on every face of a box (parapets, huts, walls, planters), in metres of the face.
bool pattern(vec3 base, out Pick p, out Surface plain) {
    plain = surface(base);
    vec3 m = v_local * v_size;
    vec2 at = abs(v_local_normal.y) > 0.5 ? m.xz : vec2(abs(v_local_normal.x) > 0.5 ? m.z : m.x, m.y);
    p = pick(CONCRETE, at / 3.2 + v_variant, base * 2.0);
    return false;
}
#endif

float sun_visibility() {
    if (u_shadows == 0)
        return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    // Four filtered taps: at high quality a texel apart, for an edge some three texels wide.
#if DETAIL
    float spread = 1.0;
#else
    float spread = 0.5;
#endif
    sum += texture(u_shadow_map, vec3(p.xy + vec2(-spread, -spread) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(spread, -spread) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(-spread, spread) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(spread, spread) * u_shadow_texel, p.z - bias));
    return sum * 0.25;
}

void main() {
#if PATTERN == UNLIT
    o_color = v_color;
#else
    vec3 base = v_color.rgb;
#if PATTERN == PLAIN
    Surface s = surface(base);
#else
    Pick p;
    Surface plain;
    bool is_plain = pattern(base, p, plain);
    Surface s = picked(p);
    if (is_plain)
        s = plain;
#endif

    vec3 n = normalize(v_normal);
#if DETAIL
    n = normalize(v_tangent * s.normal.x + v_bitangent * s.normal.y + n * s.normal.z);
#endif
    vec3 ambient = n.y >= 0.0 ? mix(u_ambient_equator, u_ambient_sky, n.y)
                              : mix(u_ambient_equator, u_ambient_ground, -n.y);
    float sun = max(dot(n, -u_sun_direction), 0.0) * sun_visibility() * s.diffuse;
    vec3 point = vec3(0.0);
    if (u_point_range > 0.0) {
        vec3 to_light = u_point_position - v_world;
        float d = length(to_light);
        float reach = clamp(1.0 - d / u_point_range, 0.0, 1.0);
        point = u_point_color * reach * reach * max(dot(n, to_light / max(d, 1e-4)), 0.0);
    }
    vec3 color = s.albedo * (ambient * s.open + u_sun_color * sun + point) + s.emit;
    if (u_fog != 0) {
        float d = length(v_world - u_camera);
        float f = u_fog == 1 ? 1.0 - exp(-u_fog_density * d)
                             : (d - u_fog_start) / (u_fog_end - u_fog_start);
        color = mix(color, u_fog_color, clamp(f, 0.0, 1.0));
    }
    o_color = vec4(color, v_color.a);
#endif
}
)";

// The body is empty because the rasteriser writes depth by itself, and depth is all a shadow map
// stores. With no colour output it suits a framebuffer that has no colour attachment. Opacity is
// not looked at, so whatever is drawn with it casts a full shadow.
const char* const kShadowFragmentShader = R"(
void main() {}
)";

// Builds one triangle from gl_VertexID alone, so it is drawn as three vertices without attributes,
// though a core context still needs a vertex array bound. IDs 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3), which covers the whole view with no diagonal seam. Setting z and w both to 1 puts
// the sky at depth 1, the far end: drawn after opaque shapes it fills only the gaps, but the depth
// test must accept equal values, or it would fail against a buffer cleared to 1.
const char* const kSkyVertexShader = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground_color;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
#if DETAIL
uniform sampler2DArray u_albedo;
uniform float u_cloud_cover;
const float CLOUDS = 6.0;
#endif
out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec4 near_point = u_inverse_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
    vec3 color = dir.y >= 0.0 ? mix(u_sky_horizon, u_sky_zenith, pow(dir.y, 0.6))
                              : mix(u_sky_horizon, u_ground_color, pow(min(-dir.y * 4.0, 1.0), 0.5));
    float s = max(dot(dir, -u_sun_direction), 0.0);
    float disc = smoothstep(0.9994, 0.9997, s);
    vec3 glow = u_sun_color * pow(s, 12.0) * 0.25;
#if DETAIL
    if (dir.y > 0.0) {
        // A layer of cloud high over the city, thinning towards the horizon.
        vec2 p = dir.xz / (dir.y + 0.08) * 0.18;
        float c = texture(u_albedo, vec3(p, CLOUDS)).r * 0.65 +
                  texture(u_albedo, vec3(p * 2.7 + 0.31, CLOUDS)).r * 0.35;
        float density = smoothstep(u_cloud_cover, u_cloud_cover + 0.22, c) *
                        smoothstep(0.0, 0.2, dir.y);
        vec3 lit = mix(u_sky_horizon, vec3(1.0), 0.75) + u_sun_color * (0.1 + 0.5 * pow(s, 6.0));
        vec3 cloud = lit * mix(1.0, 0.78, smoothstep(u_cloud_cover + 0.1, u_cloud_cover + 0.4, c));
        color = mix(color, cloud, density * 0.9);
        disc *= 1.0 - density;
    }
#endif
    color += u_sun_color * disc * 2.0 + glow;
    o_color = vec4(color, 1.0);
}
)";

}  // namespace kw::window
