/*
 * Keeps a linked list of listeners per message id and walks it on the sender's own call. Sends go
 * through Deliver, which runs ProcessEvent at once or queues a copy while a hold or a flush is
 * active; the last Release empties that queue. Listeners may register, unregister, send or hold
 * from inside their own call. The bus stores bare pointers, so a listener must unregister before
 * it is destroyed.
 */
#include "frame/MessageCtrl.h"

#include <typeinfo>

#include "platform/core/Log.h"

namespace {
constexpr std::string_view kTag = "message";
}

void IEventLister::RegistEventListen(IEventLister* listener) {
    // The ids are this object's, while the pointer registered is the argument; another object
    // passed here is filed under ids it may not list itself.
    MessageCtrl::Instance()->RegisterEvent(listener, msgIds());
}

void IEventLister::UnRegistEventListen(IEventLister* listener) {
    MessageCtrl::Instance()->UnRegistEventListen(listener, msgIds());
}

std::string IEventLister::ListenerName() const { return typeid(*this).name(); }

void MessageCtrl::RegisterEvent(IEventLister* listener, std::span<const uint16_t> ids) {
    if (!listener || ids.data() == nullptr) return;
    for (uint16_t id : ids) {
        auto node = std::make_shared<MessageNode>();
        node->listen = listener;
        RegisterMes(id, std::move(node));
    }
}

void MessageCtrl::RegisterMes(uint16_t id, std::shared_ptr<MessageNode> node) {
    auto it = messDic.find(id);
    if (it == messDic.end() || !it->second) {
        messDic[id] = std::move(node);
        return;
    }
    MessageNode* tail = nullptr;
    for (MessageNode* n = it->second.get(); n; n = n->next.get()) {
        // A listener stands once in the list of an id: a second registration is logged and its
        // node dropped, so the earlier place in the order stays.
        if (n->listen == node->listen) {
            platform::LogError(kTag, " 已经被注册过的消息体" + node->listen->ListenerName());
            return;
        }
        tail = n;
    }
    tail->next = std::move(node);
}

void MessageCtrl::UnRegistEventListen(IEventLister* listener, std::span<const uint16_t> ids) {
    if (ids.data() == nullptr) return;
    for (uint16_t id : ids) {
        // Only an id without a list is logged; a listener missing from an existing list passes
        // silently.
        if (messDic.count(id)) {
            RemoveEventListen(listener, id);
        } else {
            platform::LogError(kTag, "注销的消息不存在 msgid==" + std::to_string(id));
        }
    }
}

void MessageCtrl::RemoveEventListen(IEventLister* listener, uint16_t id) {
    auto it = messDic.find(id);
    if (it == messDic.end()) return;
    std::shared_ptr<MessageNode>& head = it->second;
    if (head->listen == listener) {
        // The unlinked node keeps its `next`, so a delivery standing on it goes on.
        head->removed = true;
        std::shared_ptr<MessageNode> successor = head->next;
        head = successor;
        // An empty list must leave the map, because HasListeners tests only for the key. `head`
        // refers into the erased entry, so nothing may use it afterwards.
        if (!head) messDic.erase(it);
        return;
    }
    for (MessageNode* n = head.get(); n->next; n = n->next.get()) {
        if (n->next->listen == listener) {
            n->next->removed = true;
            n->next = n->next->next;
            return;
        }
    }
}

size_t MessageCtrl::ListenerCount(uint16_t id) const {
    auto it = messDic.find(id);
    size_t count = 0;
    if (it != messDic.end()) {
        for (MessageNode* n = it->second.get(); n; n = n->next.get()) ++count;
    }
    return count;
}

void MessageCtrl::ProcessEvent(const MessageBody& message) {
    auto it = messDic.find(message.msgId);
    if (it == messDic.end()) {
        platform::LogError(kTag, "没有注册当前ID = " + std::to_string(message.msgId));
        return;
    }
    // Hold the node being served: its listener may unregister itself meanwhile.
    std::shared_ptr<MessageNode> node = it->second;
    while (node) {
        if (!node->removed) node->listen->ProcessEvent(message);
        // Read after the call, so a listener appended behind this node meanwhile still gets this
        // message.
        node = node->next;
    }
}

void MessageSend::Send(uint16_t id, std::vector<std::any> objs) {
    MessageBody body{id, std::move(objs)};
    SendMessage(body);
}

void MessageCtrl::Hold() { ++holds_; }

void MessageCtrl::Release() {
    // Two Holds need two Releases: 2 to 1 returns, 1 to 0 delivers. A surplus Release does
    // nothing, and one made during the flush leaves the rest to the loop already running.
    if (holds_ == 0 || --holds_ > 0 || flushing_) return;
    // Messages sent while these are delivered queue behind them, so the order stays; a
    // listener that holds again leaves the rest waiting for that hold.
    flushing_ = true;
    while (!held_.empty() && holds_ == 0) {
        MessageBody message = std::move(held_.front());
        held_.pop_front();
        ProcessEvent(message);
    }
    flushing_ = false;
}

void MessageCtrl::Deliver(const MessageBody& message) {
    if (holds_ > 0 || flushing_ || !held_.empty()) {
        // Copied, because the body built in Send is gone once Send returns.
        held_.push_back(message);
        return;
    }
    ProcessEvent(message);
}

void MessageSend::SendMessage(const MessageBody& message) { MessageCtrl::Instance()->Deliver(message); }
