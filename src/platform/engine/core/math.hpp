#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

// Math helpers of the engine, on glm types.
//
// Axes: Y up, +Z forward, +X right (left-handed), metres. Angles at this API are degrees.
// Rotations are glm quaternions; a positive angle about an axis turns the other two axes the
// left-handed way: +Y turns +Z toward +X (yaw 90 looks along +X), +X turns +Z toward -Y
// (positive pitch looks down), +Z turns +X toward +Y (positive roll raises the right side).
// Euler angles (x = pitch, y = yaw, z = roll) apply roll first, then pitch, then yaw:
// q = qY * qX * qZ.
namespace kw::engine {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Rotation from Euler degrees (pitch, yaw, roll) in the order above; any range of angles.
glm::quat euler_to_quat(glm::vec3 degrees);
// Euler degrees of a unit rotation, each in [0, 360). Round-trips euler_to_quat for pitch in
// (-90, 90); at pitch ±90 the roll is folded into the yaw and reads 0.
glm::vec3 quat_to_euler(glm::quat q);
// Rotation of `degrees` about `axis` (need not be unit; a zero axis gives identity).
glm::quat angle_axis(float degrees, glm::vec3 axis);
// Rotation whose forward is `forward` and whose up is as near `up` as possible. Identity for a
// zero forward. When forward is parallel to up, the up is taken as if pitched from yaw 0.
glm::quat look_rotation(glm::vec3 forward, glm::vec3 up = kUp);
// Shortest rotation that turns direction `from` onto `to`; identity if either is zero.
glm::quat from_to_rotation(glm::vec3 from, glm::vec3 to);
// Spherical interpolation along the shorter arc; t clamped to [0, 1].
glm::quat slerp(glm::quat a, glm::quat b, float t);
// As slerp, with t unclamped (extrapolates past either end).
glm::quat slerp_unclamped(glm::quat a, glm::quat b, float t);
// Turns `from` toward `to` by at most `max_degrees` (negative turns away); never overshoots.
glm::quat rotate_towards(glm::quat from, glm::quat to, float max_degrees);
// Angle between two unit rotations in degrees, [0, 180].
float quat_angle(glm::quat a, glm::quat b);

// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
float angle_between(glm::vec3 a, glm::vec3 b);
// angle_between, negative when turning a onto b is a negative rotation about `axis`.
float signed_angle(glm::vec3 a, glm::vec3 b, glm::vec3 axis);

float clamp01(float v);
// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t);
float lerp_unclamped(float a, float b, float t);
glm::vec3 lerp_unclamped(glm::vec3 a, glm::vec3 b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverse_lerp(float a, float b, float v);
// Steps from current toward target by at most max_delta (>= 0), landing on target exactly.
float move_towards(float current, float target, float max_delta);
glm::vec3 move_towards(glm::vec3 current, glm::vec3 target, float max_delta);
// Shortest signed difference from angle a to angle b in degrees, in (-180, 180].
float delta_angle(float a, float b);
// lerp between angles along the shorter way; t clamped to [0, 1]. The result is not wrapped.
float lerp_angle(float a, float b, float t);
// t wrapped into [0, length]; 0 when length <= 0.
float repeat(float t, float length);
// t bounced back and forth between 0 and length.
float ping_pong(float t, float length);

// One step of a critically damped spring from current toward target. `velocity` is the
// caller's state (units per second); smooth_time is roughly the time to reach the target
// (seconds, raised to at least 0.0001); the speed is capped at max_speed. Never overshoots the
// target; dt <= 0 changes nothing.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = kInfinity);
glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time,
                      float dt, float max_speed = kInfinity);
// smooth_damp for angles in degrees, along the shorter way round.
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed = kInfinity);

// v without its component along `normal` (need not be unit; a zero normal returns v).
glm::vec3 project_on_plane(glm::vec3 v, glm::vec3 normal);
// v shortened to at most max_length.
glm::vec3 clamp_magnitude(glm::vec3 v, float max_length);
// Equal within float rounding: a relative tolerance of 1e-6, and a tiny absolute one near 0.
bool approximately(float a, float b);

}  // namespace kw::engine
