/*
 * Exercises a message bus that delivers synchronously to a chain of listeners per id. Each
 * Listener writes its name to a shared log and then runs the test's own reaction, so the order of
 * the log is the order of delivery. Sending to an id without listeners, registering twice and
 * removing an absent listener are each reported in the log output and otherwise ignored. Reactions
 * may change the chain or send again while a message is being delivered.
 */
#include "frame/MessageCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

constexpr uint16_t kId = 9001;
constexpr uint16_t kOther = 9002;

// A listener whose reaction to a message is set per test.
class Listener : public IEventLister {
  public:
    Listener(std::string name, std::vector<std::string>& log, std::vector<uint16_t> ids = {kId})
        : name_(std::move(name)), log_(log), ids_(std::move(ids)) {}
    // The span views ids_, so it is valid only as long as this listener lives.
    std::span<const uint16_t> msgIds() const override { return ids_; }
    void ProcessEvent(const MessageBody& m) override {
        // Logged before the reaction, so whatever the reaction sends appears after this name.
        log_.push_back(name_);
        if (onMessage) onMessage(m);
    }
    std::function<void(const MessageBody&)> onMessage;

  private:
    std::string name_;
    std::vector<std::string>& log_;
    std::vector<uint16_t> ids_;
};

class MessageBusTest : public ::testing::Test {
  protected:
    // Some tests end with local listeners still registered, so the bus is replaced before and
    // after each one.
    void SetUp() override { MessageCtrl::ResetInstance(); }
    void TearDown() override { MessageCtrl::ResetInstance(); }
    std::vector<std::string> log;
};

TEST_F(MessageBusTest, UnknownIdIsLoggedAndDropped) {
    testing_support::LogCapture capture;
    MessageSend::Send(kId);
    EXPECT_TRUE(capture.Contains("没有注册当前ID = 9001"));
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageBusTest, ListenersAreCalledInRegistrationOrderWithThePayload) {
    Listener a("a", log), b("b", log);
    int seen = 0;
    // Both at and any_cast throw if the payload is missing or is not exactly an int.
    b.onMessage = [&](const MessageBody& m) { seen = std::any_cast<int>(m.objs.at(0)); };
    a.RegistEventListen(&a);
    b.RegistEventListen(&b);
    MessageSend::Send(kId, {42});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, 42);
}

TEST_F(MessageBusTest, RegisteringTwiceKeepsOneNodeAndLogs) {
    testing_support::LogCapture capture;
    Listener a("a", log);
    a.RegistEventListen(&a);
    a.RegistEventListen(&a);
    EXPECT_TRUE(capture.Contains(" 已经被注册过的消息体"));
    EXPECT_EQ(MessageCtrl::Instance()->ListenerCount(kId), 1u);
    MessageSend::Send(kId);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MessageBusTest, RemovingListenersKeepsTheRestInOrderAndDropsEmptyIds) {
    testing_support::LogCapture capture;
    Listener a("a", log), b("b", log), c("c", log);
    for (Listener* l : {&a, &b, &c}) l->RegistEventListen(l);
    c.UnRegistEventListen(&c);  // last in the chain
    MessageSend::Send(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    a.UnRegistEventListen(&a);
    b.UnRegistEventListen(&b);
    EXPECT_FALSE(MessageCtrl::Instance()->HasListeners(kId));
    MessageSend::Send(kId);
    EXPECT_TRUE(capture.Contains("没有注册当前ID = 9001"));
    // The id went with its last listener, so this second removal finds nothing and only logs.
    b.UnRegistEventListen(&b);
    EXPECT_TRUE(capture.Contains("注销的消息不存在 msgid==9001"));
}

TEST_F(MessageBusTest, UnregisteringDuringDeliveryIsSafeAndFollowsTheLiveChain) {
    Listener a("a", log), b("b", log), c("c", log);
    for (Listener* l : {&a, &b, &c}) l->RegistEventListen(l);
    // a removes itself: delivery goes on to b and c.
    a.onMessage = [&](const MessageBody&) { a.UnRegistEventListen(&a); };
    MessageSend::Send(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // b (now first) removes itself and c: nobody after it is called, and the id is gone.
    log.clear();
    b.onMessage = [&](const MessageBody&) {
        b.UnRegistEventListen(&b);
        // c is still waiting for its turn; delivery follows the chain as it now stands, so c is
        // skipped.
        c.UnRegistEventListen(&c);
    };
    MessageSend::Send(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(MessageCtrl::Instance()->HasListeners(kId));
}

TEST_F(MessageBusTest, NestedSendsAreDeliveredBeforeTheSenderContinues) {
    Listener a("a", log, {kId}), b("b", log, {kOther});
    a.RegistEventListen(&a);
    b.RegistEventListen(&b);
    a.onMessage = [&](const MessageBody&) {
        // Returns only after b has run, which puts b between the two entries of a.
        MessageSend::Send(kOther);
        log.push_back("a-after");
    };
    MessageSend::Send(kId);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a-after"}));
}

}  // namespace
