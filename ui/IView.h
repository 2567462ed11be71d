#pragma once
// What every screen's view offers the framework.

#include <string>

namespace platform {
class Node;
}

class IView {
  public:
    virtual ~IView() = default;
    // Resource path of the screen template.
    virtual std::string _path() const = 0;
    // The interface root the screen is placed under.
    virtual platform::Node* _root() const = 0;
    virtual void Init() = 0;
    virtual void OpenFrom() = 0;
    virtual void CloseFrom() = 0;
    virtual void DisposeFrom() = 0;
};
