/*
 * Implements rotations, angles, interpolation and damped motion as functions that keep no state;
 * the damping functions store their velocity with the caller. The clamped forms limit t and pass
 * it to the unclamped ones, rotate_towards() turns an angle into a slerp fraction, and the angle
 * helpers build on delta_angle(), which rests on repeat(). Directions too short to normalise are
 * caught first, since dividing by their length would produce NaN or noise.
 */
#include "platform/engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace kw::engine {

namespace {

// Compared with squared lengths, so vectors shorter than about 1e-6 count as zero.
constexpr float kTinySquared = 1e-12f;

// Angle in degrees wrapped into [0, 360); rounding must not leave exactly 360.
float wrap360(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below. A tiny negative such
    // as -1e-6 rounds to 360 when the turn is added, hence the last check.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) {
        w += 360.0f;
    }
    return w >= 360.0f ? 0.0f : w;
}

}  // namespace

glm::quat euler_to_quat(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), kRight);
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), kUp);
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), kForward);
    return qy * qx * qz;
}

glm::vec3 quat_to_euler(glm::quat q) {
    // Columns of M = Ry * Rx * Rz: forward = (sin y cos p, -sin p, cos y cos p),
    // right.y = sin r cos p, up.y = cos r cos p.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const glm::vec3 right = m[0];
    const glm::vec3 up = m[1];
    const glm::vec3 forward = m[2];
    // atan2 rather than asin keeps the pitch accurate close to straight up or down.
    const float cos_pitch = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // cos_pitch is never negative, so pitch lands in [-90, 90] before wrapping. Euler (100, 0, 0)
    // therefore comes back as the equal rotation (80, 180, 180).
    const float pitch = std::atan2(-forward.y, cos_pitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // The limit is about 0.006 degrees from vertical; nearer than that, both arguments of the yaw
    // and roll atan2 calls are close to zero.
    if (cos_pitch > 1e-4f) {
        yaw = std::atan2(forward.x, forward.z);
        roll = std::atan2(right.y, up.y);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis, so give it all to yaw.
        yaw = std::atan2(-right.z, right.x);
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

glm::quat angle_axis(float degrees, glm::vec3 axis) {
    if (glm::dot(axis, axis) < kTinySquared) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat look_rotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::dot(forward, forward) < kTinySquared) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < kTinySquared) {
        // Looking straight along up: the up a pure pitch from yaw 0 would give.
        const glm::vec3 alternative =
            std::abs(f.y) > 0.5f ? (f.y > 0.0f ? -kForward : kForward) : kUp;
        // Neither fallback can be parallel to f: the forward axis is used only when f.y is large,
        // and kUp only when it is small. A zero up also ends here.
        r = glm::cross(alternative, f);
    }
    r = glm::normalize(r);
    // The order f, r matters: swapping the operands would negate the up column and make the matrix
    // a reflection, which has no quaternion.
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat from_to_rotation(glm::vec3 from, glm::vec3 to) {
    if (glm::dot(from, from) < kTinySquared || glm::dot(to, to) < kTinySquared) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to a.
        glm::vec3 axis = glm::cross(kUp, a);
        if (glm::dot(axis, axis) < kTinySquared) {
            axis = glm::cross(kRight, a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, sin * axis) gives the half-angle form without trigonometry. For a
    // right angle, d is 0 and c has length 1, so w becomes 0.707, the cosine of 45 degrees.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat slerp(glm::quat a, glm::quat b, float t) {
    return slerp_unclamped(a, b, clamp01(t));
}

glm::quat slerp_unclamped(glm::quat a, glm::quat b, float t) {
    float cos_theta = glm::dot(a, b);
    // q and -q are the same rotation; negating one end picks the shorter arc.
    if (cos_theta < 0.0f) {
        b = -b;
        cos_theta = -cos_theta;
    }
    if (cos_theta > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        return glm::normalize(a + (b - a) * t);
    }
    const float theta = std::acos(std::min(cos_theta, 1.0f));
    const float sin_theta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sin_theta;
    const float wb = std::sin(t * theta) / sin_theta;
    return glm::normalize(a * wa + b * wb);
}

glm::quat rotate_towards(glm::quat from, glm::quat to, float max_degrees) {
    const float angle = quat_angle(from, to);
    if (angle <= max_degrees) {
        return to;
    }
    // With 90 degrees between the two and a limit of 30, t is 1/3. A negative limit gives a
    // negative t, which is why the unclamped form is needed.
    return slerp_unclamped(from, to, max_degrees / angle);
}

float quat_angle(glm::quat a, glm::quat b) {
    // atan2 keeps precision for small angles, where acos of a dot near 1 does not.
    const glm::quat d = glm::conjugate(a) * b;
    const float s = glm::length(glm::vec3(d.x, d.y, d.z));
    // The vector part and w hold the sine and cosine of half the angle, hence the factor 2. Taking
    // |w| makes q and -q measure alike and keeps the result within 180.
    return glm::degrees(2.0f * std::atan2(s, std::abs(d.w)));
}

float angle_between(glm::vec3 a, glm::vec3 b) {
    if (glm::dot(a, a) < kTinySquared || glm::dot(b, b) < kTinySquared) {
        return 0.0f;
    }
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float signed_angle(glm::vec3 a, glm::vec3 b, glm::vec3 axis) {
    const float angle = angle_between(a, b);
    // From +Z to +X about +Y the cross product is +Y, giving 90; the reverse gives -90. A cross
    // product perpendicular to the axis counts as positive.
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

float lerp_unclamped(float a, float b, float t) {
    // At t = 1 rounding can miss b: from 1e8 to 1 the difference rounds to -1e8 and the result is
    // 0.
    return a + (b - a) * t;
}

glm::vec3 lerp_unclamped(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}

float inverse_lerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    // Also works for a > b: from 20 to 10, v = 15 gives -5 / -10 = 0.5.
    return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) {
        return target;
    }
    return current + std::copysign(max_delta, target - current);
}

glm::vec3 move_towards(glm::vec3 current, glm::vec3 target, float max_delta) {
    const glm::vec3 to = target - current;
    const float distance = glm::length(to);
    // The zero test guards the division below when max_delta is negative and the first test fails.
    if (distance <= max_delta || distance == 0.0f) {
        return target;
    }
    return current + to / distance * max_delta;
}

float delta_angle(float a, float b) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float repeat(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    // floor, unlike fmod, wraps negatives upwards: t = -1 with length 3 gives 2. The clamp absorbs
    // rounding at either end.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float ping_pong(float t, float length) {
    const float r = repeat(t, length * 2.0f);
    // With length 3, t = 5 gives r = 5 and 3 - 2 = 1, on the way back down.
    return length - std::abs(r - length);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    if (dt <= 0.0f) {
        return current;
    }
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // Approximates exp(-x). With smooth_time 0.2 and dt 0.1, omega is 10, x is 1 and decay about
    // 0.368; going from rest at 0 toward 10, the step returns about 2.63.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float max_change = max_speed * smooth_time;
    const float change = std::clamp(current - target, -max_change, max_change);
    const float original_target = target;
    // The capped distance moves the working target closer, so the real one is kept for the
    // overshoot test.
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output has passed the target: aiming from 0 at 10, an output of 10.2 makes
    // both sides true, so it snaps to 10 and stops.
    if ((original_target - current > 0.0f) == (output > original_target)) {
        output = original_target;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time,
                      float dt, float max_speed) {
    if (dt <= 0.0f) {
        return current;
    }
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length of the whole offset rather than each component, so a capped step keeps its
    // direction.
    const glm::vec3 change = clamp_magnitude(current - target, max_speed * smooth_time);
    const glm::vec3 original_target = target;
    target = current - change;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from current.
    if (glm::dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed) {
    // The goal is expressed relative to current, so 350 toward 10 aims at 370 and the result may
    // leave [0, 360).
    return smooth_damp(current, current + delta_angle(current, target), velocity, smooth_time, dt,
                       max_speed);
}

glm::vec3 project_on_plane(glm::vec3 v, glm::vec3 normal) {
    const float n2 = glm::dot(normal, normal);
    if (n2 < kTinySquared) {
        return v;
    }
    // Dividing by the squared length allows any normal: (3, 4, 0) with normal (0, 2, 0) loses (0,
    // 4, 0).
    return v - normal * (glm::dot(v, normal) / n2);
}

glm::vec3 clamp_magnitude(glm::vec3 v, float max_length) {
    const float l2 = glm::dot(v, v);
    // Comparing squares needs no root for vectors already short enough.
    if (l2 > max_length * max_length) {
        return v * (max_length / std::sqrt(l2));
    }
    return v;
}

bool approximately(float a, float b) {
    // The absolute floor lets two zeros pass the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

}  // namespace kw::engine
