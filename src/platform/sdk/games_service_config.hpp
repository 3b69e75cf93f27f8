#pragma once

namespace kw::sdk {

// Screen-edge codes for the games service's own pop-ups (the platform's gravity values).
inline constexpr int kGravityTop = 48;
inline constexpr int kGravityBottom = 80;

// How the games service client behaves once initialised.
struct GamesServiceConfig {
    // The service shows its own pop-up when an achievement unlocks.
    bool unlock_popups = true;
};

// Builds a client configuration; a fresh builder gives the defaults.
class GamesServiceConfigBuilder {
public:
    GamesServiceConfigBuilder& unlock_popups(bool show) {
        config_.unlock_popups = show;
        return *this;
    }
    GamesServiceConfig build() const { return config_; }

private:
    GamesServiceConfig config_;
};

}  // namespace kw::sdk
