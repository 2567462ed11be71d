#include "ui/LanguageRelabel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Entry {
    const void* owner = nullptr;
    std::function<void()> relabel;
};

// Never destroyed: controllers are singletons that may be destroyed after it at exit, and
// each takes itself out of the list then.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

}  // namespace

namespace LanguageRelabel {

void Add(const void* owner, std::function<void()> relabel) {
    Remove(owner);
    Entries().push_back({owner, std::move(relabel)});
}

void Remove(const void* owner) {
    auto& entries = Entries();
    std::erase_if(entries, [owner](const Entry& e) { return e.owner == owner; });
}

void RelabelAll() {
    // A relabel may add or remove entries: walk a copy of the owners and look each one up
    // again before running it, so a controller destroyed meanwhile is skipped.
    std::vector<const void*> owners;
    for (const Entry& e : Entries()) owners.push_back(e.owner);
    for (const void* owner : owners) {
        auto& entries = Entries();
        auto it = std::find_if(entries.begin(), entries.end(),
                               [owner](const Entry& e) { return e.owner == owner; });
        if (it == entries.end()) continue;
        std::function<void()> relabel = it->relabel;
        relabel();
    }
}

int Count() { return static_cast<int>(Entries().size()); }

}  // namespace LanguageRelabel
