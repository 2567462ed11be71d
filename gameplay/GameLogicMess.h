#pragma once
// Base of the run state machine: a singleton of the derived class that registers itself on
// the message bus when constructed.

#include <span>
#include <stdexcept>

#include "frame/MessageCtrl.h"
#include "frame/Singleton.h"

template <typename T>
class GameLogicMess : public Utils::Singleton<T>, public IEventLister {
  public:
    std::span<const uint16_t> msgIds() const override {
        throw std::logic_error("GameLogicMess::msgIds is not implemented");
    }
    void ProcessEvent(const MessageBody&) override {
        throw std::logic_error("GameLogicMess::ProcessEvent is not implemented");
    }

  protected:
    // The derived constructor registers (its msgIds is not callable from here).
    void Register() { RegistEventListen(this); }
};
