/*
 * Two GLSL programs' halves turn each instance record into a four-corner quad and paint a puff,
 * burst or tongue on it procedurally, without textures. The kind travels as a float and is
 * compared against 0.5 and 1.5, midway between the kind constants, so those constants and both
 * shaders must change together.
 */
#include "platform/window/effect_shaders.hpp"

namespace kw::window {

// Vertex ids 0 to 3 give corners (-1,-1), (1,-1), (-1,1) and (1,1), the order of a triangle strip.
// The size is the full width, hence the halving. A tongue starts at its centre point and runs
// i_params.y along its axis, which must not be zero; seen end on, the cross product vanishes and
// u_right takes over as the side.
const char* const kEffectVertexShader = R"(#version 330 core
layout(location = 0) in vec4 i_center_size;
layout(location = 1) in vec4 i_color;
layout(location = 2) in vec4 i_axis_kind;
layout(location = 3) in vec4 i_params;

uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec3 u_right;
uniform vec3 u_up;

out vec2 v_uv;
out vec4 v_color;
flat out float v_kind;
flat out float v_seed;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
    vec3 c = i_center_size.xyz;
    float s = i_center_size.w;
    vec3 p;
    if (i_axis_kind.w > 1.5) {
        vec3 a = normalize(i_axis_kind.xyz);
        vec3 side = cross(a, c - u_camera);
        side = length(side) > 1e-5 ? normalize(side) : u_right;
        p = c + a * (corner.y * 0.5 + 0.5) * i_params.y + side * corner.x * s * 0.5;
    } else {
        p = c + (u_right * corner.x + u_up * corner.y) * s * 0.5;
    }
    v_uv = corner;
    v_color = i_color;
    v_kind = i_axis_kind.w;
    v_seed = i_params.x;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

// Heat is highest at the core and the pixel is dropped once it reaches 0, which shapes the flame.
// The seed varies the outline: petals come to 5, 6 or 7, as the hash stays below 1. A tongue's
// width falls to zero at its ends, so the max avoids a division by zero.
const char* const kEffectFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in float v_kind;
flat in float v_seed;

out vec4 o_color;

float hash(float n) { return fract(sin(n) * 43758.5453); }

// White at the heart, through yellow and orange to a red rim.
vec3 fire(float heat) {
    vec3 c = mix(vec3(0.85, 0.22, 0.02), vec3(1.0, 0.72, 0.2), smoothstep(0.0, 0.45, heat));
    return mix(c, vec3(1.0, 0.97, 0.85), smoothstep(0.55, 0.9, heat));
}

void main() {
    float r = length(v_uv);
    if (v_kind < 0.5) {
        // A soft puff with a little grain, so dust does not read as a disc.
        float a = v_color.a * (1.0 - smoothstep(0.15, 1.0, r));
        float grain = 0.82 + 0.18 * hash(floor(v_uv.x * 5.0) + floor(v_uv.y * 5.0) * 7.0 + v_seed);
        if (a <= 0.004)
            discard;
        o_color = vec4(v_color.rgb * grain, a);
        return;
    }
    float heat;
    if (v_kind < 1.5) {
        // A star of ragged flame tongues around the muzzle.
        float angle = atan(v_uv.y, v_uv.x);
        float petals = 5.0 + floor(hash(v_seed * 7.0) * 3.0);
        float wave = pow(abs(cos(angle * petals * 0.5 + v_seed * 6.2831)), 1.6);
        float jag = 0.8 + 0.2 * hash(floor((angle + 3.1416) * 9.0) + v_seed * 13.0);
        heat = 1.0 - r / ((0.28 + 0.72 * wave) * jag);
    } else {
        // The tongue thrown forward: narrow at the muzzle, widest a third out, licking to a tip.
        float t = v_uv.y * 0.5 + 0.5;
        float width = sin(3.1416 * pow(t, 0.6)) * (0.75 + 0.25 * hash(floor(t * 6.0) + v_seed));
        heat = (1.0 - abs(v_uv.x) / max(width, 1e-3)) * (1.0 - 0.5 * t);
    }
    if (heat <= 0.0)
        discard;
    o_color = vec4(fire(heat) * v_color.rgb, v_color.a * smoothstep(0.0, 0.3, heat));
}
)";

}  // namespace kw::window
