#pragma once
// The lazily created single object of a manager or screen controller.
//
// A controller that is replaced (its screen disposed) may still be bound into tick or delayed
// callbacks, so the old object is retired, not freed: it stays alive for the process and its
// own flags keep it idle.

#include <memory>
#include <vector>

namespace Utils {

// Keeps replaced singletons alive; see above.
class RetiredObjects {
  public:
    static void Keep(std::shared_ptr<void> object) { List().push_back(std::move(object)); }
    static size_t Count() { return List().size(); }

  private:
    static std::vector<std::shared_ptr<void>>& List() {
        static std::vector<std::shared_ptr<void>> list;
        return list;
    }
};

template <typename T>
class Singleton {
  public:
    // Creates the object on first read. It is stored only after its constructor returns, so a
    // constructor must not read its own class's Instance.
    static T* Instance() {
        if (!instance_) {
            auto created = std::make_shared<T>();
            instance_ = std::move(created);
        }
        return instance_.get();
    }
    static bool HasInstance() { return instance_ != nullptr; }
    // The next read creates a fresh object; the old one is retired.
    static void ResetInstance() {
        if (instance_) RetiredObjects::Keep(std::move(instance_));
        instance_.reset();
    }
    static void SetInstance(std::shared_ptr<T> object) {
        if (instance_) RetiredObjects::Keep(std::move(instance_));
        instance_ = std::move(object);
    }

  protected:
    Singleton() = default;

  private:
    inline static std::shared_ptr<T> instance_;
};

}  // namespace Utils
