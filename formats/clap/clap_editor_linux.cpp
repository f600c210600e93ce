// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux the host's main loop idles the editor: a plug-in may start no
// thread of its own to read its window's events.
#include "formats/clap/clap_editor.h"
#include "formats/common/zeft_instance.h"

namespace formats {

void ClapEditor::startIdling() {
  if (hostTimers_ != nullptr && hostTimers_->registerTimer != nullptr) {
    timerRegistered_ = hostTimers_->registerTimer(host_, kIdleMilliseconds, &timer_);
  }
  const int events = instance_->editorEventSource();
  if (events >= 0 && hostFds_ != nullptr && hostFds_->registerFd != nullptr &&
      hostFds_->registerFd(host_, events, clap::kPosixFdRead)) {
    fd_ = events;
  }
}

void ClapEditor::stopIdling() {
  if (fd_ >= 0 && hostFds_->unregisterFd != nullptr) hostFds_->unregisterFd(host_, fd_);
  fd_ = -1;
  if (timerRegistered_ && hostTimers_->unregisterTimer != nullptr) {
    hostTimers_->unregisterTimer(host_, timer_);
  }
  timerRegistered_ = false;
}

void ClapEditor::onFd(int fd) {
  if (fd_ >= 0 && fd == fd_) idle();
}

void ClapEditor::onTimer(clap::Id timer) {
  if (timerRegistered_ && timer == timer_) idle();
}

}  // namespace formats
