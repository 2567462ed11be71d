#pragma once
// The synchronous message bus. A sender hands a numbered message to every listener
// registered for its id, in registration order, before Send returns.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Messages.h"
#include "frame/Singleton.h"

struct MessageBody {
    uint16_t msgId = 0;
    std::vector<std::any> objs;

    // The int argument at `i`; empty when there is none or it holds something else.
    std::optional<int> IntAt(size_t i = 0) const {
        if (i >= objs.size()) return std::nullopt;
        if (const int* v = std::any_cast<int>(&objs[i])) return *v;
        return std::nullopt;
    }
};

using MessageCallBack = std::function<void()>;

class IEventLister {
  public:
    virtual ~IEventLister() = default;
    virtual std::span<const uint16_t> msgIds() const = 0;
    virtual void RegistEventListen(IEventLister* listener);
    virtual void UnRegistEventListen(IEventLister* listener);
    virtual void ProcessEvent(const MessageBody& message) = 0;
    // The listener's text form in log lines.
    virtual std::string ListenerName() const;
};

struct MessageNode {
    IEventLister* listen = nullptr;
    // Shared so that a node unlinked during delivery still leads to its successor.
    std::shared_ptr<MessageNode> next;
    bool removed = false;  // unlinked: delivery passes over it to its successor
};

class MessageCtrl : public Utils::Singleton<MessageCtrl> {
  public:
    void RegisterEvent(IEventLister* listener, std::span<const uint16_t> ids);
    void RegisterMes(uint16_t id, std::shared_ptr<MessageNode> node);
    void UnRegistEventListen(IEventLister* listener, std::span<const uint16_t> ids);
    void RemoveEventListen(IEventLister* listener, uint16_t id);
    void ProcessEvent(const MessageBody& message);

    // While held, sent messages wait, in order, and are delivered when the last hold is let
    // go: what confirms a purchase or a reward must not show before its save is on the disk.
    void Hold();
    void Release();
    bool IsHeld() const { return holds_ > 0; }
    // Delivers now, or queues behind what is held.
    void Deliver(const MessageBody& message);

    bool HasListeners(uint16_t id) const { return messDic.count(id) != 0; }
    size_t ListenerCount(uint16_t id) const;

  private:
    std::unordered_map<uint16_t, std::shared_ptr<MessageNode>> messDic;
    int holds_ = 0;
    bool flushing_ = false;
    std::deque<MessageBody> held_;
};

class MessageSend {
  public:
    static void Send(uint16_t id, std::vector<std::any> objs = {});
    template <typename E>
    static void Send(E id, std::vector<std::any> objs = {}) {
        Send(MsgId(id), std::move(objs));
    }
    static void SendMessage(const MessageBody& message);
};
