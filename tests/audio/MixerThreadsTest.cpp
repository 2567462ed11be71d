// The mixer between the frame thread and a device thread: the device never waits for the
// frame thread, and never allocates or frees. Run under ThreadSanitizer by scripts/test.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// Allocation hooks for this test program: the device thread counts what it allocates, and
// the frame thread can be held inside an allocation until the device has mixed a buffer.
thread_local bool tCounting = false;
thread_local bool tFrameThread = false;
std::atomic<int> gDeviceAllocations{0};
std::atomic<bool> gHoldNextFrameAllocation{false};
std::atomic<bool> gDeviceMixed{false};
std::atomic<bool> gMixedWhileHeld{false};

void OnAllocate() {
    if (tCounting) gDeviceAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tFrameThread && gHoldNextFrameAllocation.exchange(false)) {
        gDeviceMixed.store(false);
        // Long enough for any device buffer; a device that waits on the frame thread's lock
        // never gets there.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!gDeviceMixed.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        gMixedWhileHeld.store(gDeviceMixed.load());
    }
}

}  // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    OnAllocate();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p && tCounting) gDeviceAllocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// The other plain forms go through the replaced ones, so that no block crosses between these
// and the runtime's own (the sanitizer checks that each block is freed the way it was made).
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

using audio_test::ConstantClip;
using platform::Mixer;

// A device thread that mixes 256-frame buffers until told to stop.
class Device {
  public:
    explicit Device(Mixer& mixer)
        : thread_([this, &mixer] {
              std::vector<float> buffer(size_t{256} * 2);
              tCounting = true;
              while (!stop_.load()) {
                  mixer.Mix(buffer.data(), 256);
                  gDeviceMixed.store(true);
                  buffers_.fetch_add(1);
              }
              tCounting = false;
          }) {}
    ~Device() {
        stop_.store(true);
        thread_.join();
    }
    int Buffers() const { return buffers_.load(); }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> buffers_{0};
    std::thread thread_;
};

TEST(MixerThreads, DeviceMixesWhileTheFrameThreadIsInsideAnAllocation) {
    Mixer mixer;
    auto song = mixer.CreateVoice();
    mixer.SetClip(song, ConstantClip(44100, 1000, 1000));
    mixer.Play(song);
    Device device(mixer);
    tFrameThread = true;
    gHoldNextFrameAllocation.store(true);
    const auto voice = mixer.CreateVoice();  // allocates its record
    tFrameThread = false;
    EXPECT_TRUE(gMixedWhileHeld.load()) << "the device waited for the frame thread";
    EXPECT_NE(voice, 0u);
}

// Voices come and go, clips are swapped and freed, one-shots pile up and are reaped, all
// while the device mixes. The device allocates nothing, and everything the frame thread
// reads stays consistent.
TEST(MixerThreads, FrameThreadChangesVoicesWhileTheDeviceMixes) {
    Mixer mixer;
    gDeviceAllocations.store(0);
    auto shot = ConstantClip(300, 2000, 2000);
    std::vector<platform::VoiceId> voices;
    {
        Device device(mixer);
        for (int i = 0; i < 3000; ++i) {
            if (i % 3 == 0) mixer.PlayOneShot(shot, 0.5f);
            auto v = mixer.CreateVoice();
            mixer.SetClip(v, ConstantClip(200 + i % 50, 1000, -1000));  // a new clip each time
            mixer.SetLoop(v, i % 2 == 0);
            mixer.SetVolume(v, 0.5f, 0.25f);
            mixer.Play(v);
            voices.push_back(v);
            if (i % 5 == 0) mixer.Seek(voices[voices.size() / 2], 10);
            const double heard = mixer.HeardFrame(v, static_cast<double>(mixer.DeviceFrames()));
            ASSERT_GE(heard, 0.0);
            ASSERT_LE(heard, 250.0);
            if (voices.size() > 40) {
                mixer.ReleaseVoice(voices.front());
                voices.erase(voices.begin());
            }
            ASSERT_LE(mixer.OneShotCount(), Mixer::kMaxOneShots);
            mixer.Reap();
            if (i % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(device.Buffers(), 0);
    }
    EXPECT_EQ(gDeviceAllocations.load(), 0);
    for (auto v : voices) mixer.ReleaseVoice(v);
    mixer.Reap();
    EXPECT_EQ(mixer.VoiceCount(), mixer.OneShotCount());
}

}  // namespace
