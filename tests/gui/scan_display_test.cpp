// SPDX-License-Identifier: GPL-3.0-or-later
// A DAW's scan (make, open, read the description and the parameters' texts,
// ask the editor's size, close) opens no connection to the display: the
// display here is a listening socket that counts who connects and hangs
// up on them, so a connection shows as a count, not as a hang.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "gui/editor_scale.h"
#include "plugin/vst/aeffect.h"
#include "plugin/zeft_plugin.h"
#include "support/scoped_variable.h"

namespace {

constexpr int kFirstX11Port = 6000;  // display n listens on port 6000 + n
constexpr int kDisplaysTried = 200;

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// A TCP X display on the loopback that accepts, counts and closes. Its
// thread alone writes the count (atomically); the test reads it after the
// scan and after the thread has been stopped.
class CountingDisplay {
 public:
  CountingDisplay() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    for (int n = 100; n < 100 + kDisplaysTried && number_ < 0; ++n) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(kFirstX11Port + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) number_ = n;
    }
    if (number_ >= 0 && listen(socket_, 8) == 0) {
      thread_ = std::thread([this] { serve(); });
    }
  }
  ~CountingDisplay() {
    shutdown(socket_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(socket_);
  }
  CountingDisplay(const CountingDisplay&) = delete;
  CountingDisplay& operator=(const CountingDisplay&) = delete;

  bool listening() const { return thread_.joinable(); }
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }
  int connections() const { return connections_.load(); }

 private:
  void serve() {
    for (int client; (client = accept(socket_, nullptr, nullptr)) >= 0;) {
      connections_.fetch_add(1);
      close(client);
    }
  }

  int socket_;
  int number_ = -1;
  std::atomic<int> connections_{0};
  std::thread thread_;
};

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, void* ptr = nullptr) {
  return effect->dispatcher(effect, opcode, index, 0, ptr, 0.0f);
}

// With no scale from the host or the user: the desktop would decide.
TEST(ScanDisplayTest, AScanConnectsToNoDisplay) {
  CountingDisplay display;
  ASSERT_TRUE(display.listening());
  const ScopedVariable useIt("DISPLAY", display.name().c_str());
  const ScopedVariable noUserScale(kScaleVariable, nullptr);
  const ScopedVariable noGdkScale("GDK_SCALE", nullptr);

  AEffect* effect = CreateZeftPlugin(QuietHost);
  ASSERT_NE(effect, nullptr);
  Dispatch(effect, effOpen);
  char text[256] = {};
  Dispatch(effect, effGetEffectName, 0, text);
  for (VstInt32 i = 0; i < effect->numParams; ++i) {
    for (const VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      Dispatch(effect, opcode, i, text);
    }
  }
  ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(effect, effEditGetRect, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 400);  // no editor has read the desktop yet
  Dispatch(effect, effClose);
  EXPECT_EQ(display.connections(), 0);
}

}  // namespace
