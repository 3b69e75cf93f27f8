#include "services/games_service_ids.hpp"

#include <set>
#include <stdexcept>

#include "platform/engine/core/engine.hpp"
#include "services/achievement_catalogue.hpp"

namespace kw::services {
namespace {

bool known_name(std::string_view name) {
    return name == kLeaderboardSniperMasters || find_achievement(name) != nullptr;
}

bool id_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

void check(const IdentifierTable::Entries& entries) {
    std::set<std::string_view> ids;
    for (const auto& [name, id] : entries) {
        if (!known_name(name))
            throw std::invalid_argument("\"" + name + "\" is no achievement or leaderboard");
        if (id.size() != kGamesServiceIdLength) {
            throw std::invalid_argument("the identifier of \"" + name + "\" has " +
                                        std::to_string(id.size()) + " characters, not 18");
        }
        for (char c : id) {
            if (!id_character(c))
                throw std::invalid_argument("the identifier of \"" + name +
                                            "\" has a character other than letters, digits, "
                                            "'-' and '_'");
        }
        if (!ids.insert(id).second)
            throw std::invalid_argument("the identifier of \"" + name + "\" is used twice");
    }
    for (const Achievement& a : achievement_catalogue()) {
        if (entries.find(a.name) == entries.end())
            throw std::invalid_argument("no identifier for \"" + std::string(a.name) + "\"");
    }
    if (entries.find(kLeaderboardSniperMasters) == entries.end())
        throw std::invalid_argument("no identifier for \"" +
                                    std::string(kLeaderboardSniperMasters) + "\"");
}

}  // namespace

IdentifierTable::IdentifierTable(Entries entries) {
    check(entries);
    entries_ = std::make_shared<const Entries>(std::move(entries));
}

std::string_view IdentifierTable::id_of(std::string_view name) const {
    if (entries_ == nullptr)
        return {};
    const auto it = entries_->find(name);
    return it == entries_->end() ? std::string_view{} : std::string_view(it->second);
}

std::string_view IdentifierTable::name_of(std::string_view id) const {
    if (entries_ == nullptr || id.empty())
        return {};
    for (const auto& [name, entry_id] : *entries_) {
        if (entry_id == id)
            return name;
    }
    return {};
}

const IdentifierTable::Entries& IdentifierTable::entries() const {
    static const Entries none;
    return entries_ == nullptr ? none : *entries_;
}

IdentifierTable scene_identifiers(const engine::Engine& engine) {
    const auto* holder = engine.find_object_of_type<GamesServiceIds>();
    return holder == nullptr ? IdentifierTable{} : holder->ids;
}

std::string games_service_id(const engine::Engine& engine, std::string_view name) {
    const auto* holder = engine.find_object_of_type<GamesServiceIds>();
    return holder == nullptr ? std::string{} : std::string(holder->ids.id_of(name));
}

}  // namespace kw::services

namespace kw::engine {

void FieldCodec<services::IdentifierTable>::read(const nlohmann::json& j,
                                                 services::IdentifierTable& v, LoadContext&) {
    if (!j.is_object())
        detail::wrong("an object of names and identifiers", j);
    // An empty object stands for no table, so a copy of an unset component reads back.
    if (j.empty()) {
        v = services::IdentifierTable{};
        return;
    }
    services::IdentifierTable::Entries entries;
    for (const auto& [name, id] : j.items()) {
        if (!id.is_string())
            throw FieldError("the identifier of \"" + name + "\" is not a string");
        entries.emplace(name, id.get<std::string>());
    }
    try {
        v = services::IdentifierTable(std::move(entries));
    } catch (const std::invalid_argument& e) {
        throw FieldError(e.what());
    }
}

nlohmann::json FieldCodec<services::IdentifierTable>::write(const services::IdentifierTable& v,
                                                            SaveContext&) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, id] : v.entries())
        out[name] = id;
    return out;
}

}  // namespace kw::engine
