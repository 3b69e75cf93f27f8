/*
 * Supplies the GLSL sources from which SceneRenderer builds its three programs. The shape vertex
 * shader serves both the lit pass and the shadow pass, which differ in their fragment shader and
 * in the matrix given as u_view_proj. Per-instance values travel from the vertex attributes
 * through flat outputs to the fragment shader, which computes surface patterns from positions
 * instead of textures. Uniforms are set by name from the renderer, so a renamed one must change in
 * both places.
 */
#include "platform/window/scene_shaders.hpp"

namespace kw::window {

// The mat4 attribute fills locations 2 to 5, which is why the colour starts at 6. A positive
// i_params.y marks a capsule: the vertex is scaled by that radius, then moved along Y by
// a_position.w times the half cylinder. With both at 0.5, a vertex with y 1 and w 1 lands at 1.0.
// The inverse transpose keeps normals perpendicular under uneven scaling. v_local stays in unit
// space, so the fragment shader can multiply it by v_size. v_variant is hashed from the instance's
// x and z position, so it holds still as long as the shape does.
const char* const kShapeVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
layout(location = 8) in vec3 i_size;

uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;

out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
flat out vec3 v_local_normal;
out vec4 v_color;
flat out vec4 v_params;
flat out vec3 v_size;
flat out float v_variant;
out vec4 v_light;

void main() {
    vec3 local = a_position.xyz;
    if (i_params.y > 0.0)
        local = a_position.xyz * i_params.y + vec3(0.0, a_position.w * i_params.z, 0.0);
    vec4 world = i_model * vec4(local, 1.0);
    v_world = world.xyz;
    v_normal = normalize(transpose(inverse(mat3(i_model))) * a_normal);
    v_local = a_position.xyz;
    v_local_normal = a_normal;
    v_color = i_color;
    v_params = i_params;
    v_size = i_size;
    v_variant = fract(sin(dot(i_model[3].xz, vec2(12.9898, 78.233))) * 43758.5453);
    v_light = u_light_view_proj * world;
    gl_Position = u_view_proj * world;
}
)";

// The instance parameters choose the look: w above 0.5 outputs the bare colour without light or
// fog, otherwise x picks a pattern. Facades fit whole bays to the wall: a width of 10 gives three
// of 3.33, and a width of 2 gives one. Streets repeat every 40 units, so x = 43 lies 3 from a
// road's centre, inside its 5.5 half width. Points outside the shadow map count as lit; inside it,
// four lookups half a texel off centre are averaged. Fog grows with distance: density 0.01 at 100
// units covers 63 percent.
const char* const kShapeFragmentShader = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
flat in vec3 v_local_normal;
in vec4 v_color;
flat in vec4 v_params;
flat in vec3 v_size;
flat in float v_variant;
in vec4 v_light;

uniform vec3 u_camera;
uniform vec3 u_sun_direction;  // the way the light travels
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_equator;
uniform vec3 u_ambient_ground;
uniform int u_fog;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform int u_shadows;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;

out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}

// Building: window grid on the walls, a ground-floor band, a cornice; a gravel roof behind a
// parapet. `emit` receives the light of lit windows.
vec3 facade(vec3 base, out vec3 emit) {
    emit = vec3(0.0);
    vec3 tint = base * mix(0.82, 1.12, v_variant);
    if (abs(v_local_normal.y) > 0.5) {
        vec2 m = v_local.xz * v_size.xz;
        vec2 half_size = v_size.xz * 0.5;
        float edge = min(half_size.x - abs(m.x), half_size.y - abs(m.y));
        if (edge < 0.45)
            return tint * 1.1;
        vec3 gravel = vec3(0.36, 0.35, 0.33) * (0.8 + 0.35 * noise(v_world.xz * 3.0));
        if (edge < 0.9)
            gravel *= 0.7;  // the parapet's shadow line
        vec2 unit = floor((m + half_size) / 6.0);
        if (hash(unit + v_variant) > 0.86 && edge > 2.0)
            return vec3(0.55, 0.56, 0.58);  // roof units
        return gravel;
    }
    float u = abs(v_local_normal.x) > 0.5 ? v_local.z * v_size.z : v_local.x * v_size.x;
    float v = (v_local.y + 0.5) * v_size.y;
    float width = abs(v_local_normal.x) > 0.5 ? v_size.z : v_size.x;
    if (v > v_size.y - 0.7)
        return tint * 1.15;  // parapet cap
    if (v > v_size.y - 0.9)
        return tint * 0.7;
    float noise_v = 0.92 + 0.08 * noise(vec2(u, v) * 1.7);
    float bay = width / max(1.0, floor(width / 3.0));
    float cu = fract((u + width * 0.5) / bay);
    float cell_u = floor((u + width * 0.5) / bay);
    if (v < 4.0) {
        // ground floor: shop windows and a dark plinth
        if (v < 0.4)
            return tint * 0.45;
        if (cu > 0.12 && cu < 0.88 && v > 0.9 && v < 3.3) {
            float lit = step(0.75, hash(vec2(cell_u, 7.0) + v_variant));
            emit = lit * vec3(0.3, 0.25, 0.15);
            return mix(vec3(0.08, 0.1, 0.12), vec3(0.3, 0.34, 0.38), smoothstep(0.9, 3.3, v));
        }
        return tint * 0.78 * noise_v;
    }
    float floor_height = 3.2;
    float cv = fract((v - 4.0) / floor_height);
    float cell_v = floor((v - 4.0) / floor_height);
    if (cv < 0.06)
        return tint * 0.82 * noise_v;  // floor line
    if (cu > 0.22 && cu < 0.78 && cv > 0.3 && cv < 0.85) {
        float frame = step(cu, 0.26) + step(0.74, cu) + step(cv, 0.34) + step(0.81, cv);
        if (frame > 0.0)
            return tint * 0.6;
        float r = hash(vec2(cell_u, cell_v) + v_variant * 17.0);
        vec3 glass = mix(vec3(0.12, 0.16, 0.22), vec3(0.4, 0.5, 0.62), smoothstep(0.3, 0.85, cv));
        if (r > 0.9) {
            emit = vec3(0.35, 0.3, 0.18);
            return vec3(0.25, 0.22, 0.16);
        }
        return glass * (0.8 + 0.4 * r);
    }
    return tint * noise_v;
}

// Street grid from world position: asphalt with lane marks and crossings, kerbs, pavements.
vec3 street(vec3 base) {
    const float block = 40.0;
    const float road = 5.5;
    const float walk = 3.5;
    vec2 p = v_world.xz;
    vec2 c = abs(p - block * floor(p / block + 0.5));
    float d = min(c.x, c.y);
    float grain = 0.93 + 0.07 * noise(p * 9.0) + 0.05 * noise(p * 0.7);
    if (d < road) {
        vec3 asphalt = vec3(0.16, 0.16, 0.17) * grain;
        bool along_z = c.x < road && c.y >= road;
        bool along_x = c.y < road && c.x >= road;
        float across = along_z ? c.x : c.y;
        float along = along_z ? p.y : p.x;
        if (along_z || along_x) {
            float to_crossing = (along_z ? c.y : c.x) - road;
            if (to_crossing < 3.0 && fract(across / 1.1) < 0.5)
                return vec3(0.78);  // zebra crossing
            if (across < 0.1 && fract(along / 6.0) < 0.5)
                return vec3(0.85, 0.75, 0.3);  // dashed centre line
            if (across > road - 0.45 && across < road - 0.3)
                return vec3(0.8);  // edge line
        }
        return asphalt;
    }
    if (d < road + 0.25)
        return vec3(0.6, 0.6, 0.58) * grain;  // kerb
    vec2 tile = fract(p / 1.5);
    float seam = step(tile.x, 0.04) + step(tile.y, 0.04);
    vec3 slab = (d < road + walk ? vec3(0.52, 0.51, 0.49) : base) * grain;
    return seam > 0.0 ? slab * 0.8 : slab;
}

vec3 pavement(vec3 base) {
    vec2 tile = fract(v_world.xz / 0.9);
    float seam = step(tile.x, 0.05) + step(tile.y, 0.05);
    vec3 slab = base * (0.9 + 0.2 * noise(v_world.xz * 3.0));
    return seam > 0.0 ? slab * 0.8 : slab;
}

float sun_visibility() {
    if (u_shadows == 0)
        return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    sum += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * u_shadow_texel, p.z - bias));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * u_shadow_texel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec3 base = v_color.rgb;
    vec3 emit = vec3(0.0);
    int pattern = int(v_params.x + 0.5);
    if (v_params.w > 0.5) {
        o_color = v_color;
        return;
    }
    vec3 albedo = base;
    if (pattern == 1)
        albedo = facade(base, emit);
    else if (pattern == 2)
        albedo = street(base);
    else if (pattern == 3)
        albedo = pavement(base);

    vec3 n = normalize(v_normal);
    vec3 ambient = n.y >= 0.0 ? mix(u_ambient_equator, u_ambient_sky, n.y)
                              : mix(u_ambient_equator, u_ambient_ground, -n.y);
    float sun = max(dot(n, -u_sun_direction), 0.0) * sun_visibility();
    vec3 color = albedo * (ambient + u_sun_color * sun) + emit;
    if (u_fog != 0) {
        float f = 1.0 - exp(-u_fog_density * length(v_world - u_camera));
        color = mix(color, u_fog_color, clamp(f, 0.0, 1.0));
    }
    o_color = vec4(color, v_color.a);
}
)";

// Depth is written without any help from the shader, and the shadow framebuffer has no colour
// attachment, so there is nothing to output.
const char* const kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

// Builds one triangle from the vertex number alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// which covers the whole screen without a diagonal seam. With z equal to w the depth is 1, the far
// plane, so the sky shows only where nothing nearer was drawn, and only under a less-or-equal
// depth test.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes; the difference is the view ray, with the
// camera's position cancelled out. Above the horizon the colour runs towards the zenith, below it
// towards the ground colour, which is reached in full at dir.y = -0.25. Fog pulls the horizon 60
// percent towards its own colour, so distant shapes fade into it more smoothly. The sun's disc is
// solid to about 1.4 degrees from its centre and gone by 2.0, with a wide glow around it. A black
// sun colour removes both.
const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform int u_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec4 near_point = u_inverse_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
    vec3 zenith = u_sky_color * 0.8;
    vec3 horizon = mix(u_sky_color, vec3(1.0), 0.5);
    if (u_fog != 0)
        horizon = mix(horizon, u_fog_color, 0.6);
    vec3 color = dir.y >= 0.0 ? mix(horizon, zenith, pow(dir.y, 0.6))
                              : mix(horizon, u_ground_color, pow(min(-dir.y * 4.0, 1.0), 0.5));
    float s = max(dot(dir, -u_sun_direction), 0.0);
    color += u_sun_color * (smoothstep(0.9994, 0.9997, s) * 2.0 + pow(s, 12.0) * 0.25);
    o_color = vec4(color, 1.0);
}
)";

}  // namespace kw::window
