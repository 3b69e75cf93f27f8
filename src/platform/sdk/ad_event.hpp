#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace kw::sdk {

// Keeps one handler registered on an event; the handler goes when the subscription goes.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> table, std::function<void()> remove)
        : table_(std::move(table)), remove_(std::move(remove)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept
        : table_(std::move(other.table_)), remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            table_ = std::move(other.table_);
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset() {
        if (remove_ && !table_.expired())
            remove_();
        remove_ = nullptr;
    }

private:
    std::weak_ptr<void> table_;
    std::function<void()> remove_;
};

// An SDK event: handlers receive the object that raised it and the event's arguments, in the
// order they subscribed.
template <typename Sender, typename Args>
class AdEvent {
public:
    using Handler = std::function<void(Sender&, const Args&)>;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const std::uint64_t id = next_id_++;
        table_->emplace(id, std::move(handler));
        std::weak_ptr<Table> table = table_;
        return Subscription(table_, [table, id] {
            if (auto t = table.lock())
                t->erase(id);
        });
    }

    void raise(Sender& sender, const Args& args) const {
        // A copy: a handler may subscribe or unsubscribe while the event runs.
        const Table handlers = *table_;
        for (const auto& [id, handler] : handlers) {
            if (table_->contains(id))
                handler(sender, args);
        }
    }

    std::size_t handler_count() const { return table_->size(); }

private:
    using Table = std::map<std::uint64_t, Handler>;
    std::shared_ptr<Table> table_ = std::make_shared<Table>();
    std::uint64_t next_id_ = 1;
};

}  // namespace kw::sdk
