#pragma once
// A list of handlers for one widget event (a click, a new value). Handlers added or removed
// while the event runs take effect from its next run.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class UiEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Entry>> now = entries_;
        for (const auto& e : now) {
            if (e->live && e->handler) e->handler(args...);
        }
    }

    // Handlers belong to the widget they were added to; a copied widget starts without them.
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) {
        RemoveAllListeners();
        return *this;
    }

  private:
    struct Entry {
        int id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int lastId_ = 0;
};

}  // namespace platform
