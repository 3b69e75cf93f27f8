#pragma once

#include <string_view>

namespace kw::state {

// The project's page, the build's one address for it (PROJECT_HOMEPAGE_URL): where the menu's
// Rate us and More games lead and the link that Share copies. The package and the metainfo name
// the same page.
inline constexpr std::string_view kProjectPage = KESTREL_HOMEPAGE_URL;
// The privacy policy, kept with the project's documents.
inline constexpr std::string_view kPrivacyPage = KESTREL_HOMEPAGE_URL "/blob/main/docs/privacy.md";

}  // namespace kw::state
