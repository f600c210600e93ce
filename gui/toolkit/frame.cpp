// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/frame.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/view.h"

namespace {

CPixelBuffer BufferFor(const CRect& size, double scale) {
  const int width = std::clamp(TruncatedPixel(std::round(size.getWidth() * scale)), 0, 16384);
  const int height = std::clamp(TruncatedPixel(std::round(size.getHeight() * scale)), 0, 16384);
  return CPixelBuffer(width, height);
}

// The smallest whole-pixel rectangle holding r.
CRect Enclosing(const CRect& r) {
  return {std::floor(PinnedCoordinate(r.left)), std::floor(PinnedCoordinate(r.top)),
          std::ceil(PinnedCoordinate(r.right)), std::ceil(PinnedCoordinate(r.bottom))};
}

}  // namespace

CFrame::CFrame(const CRect& size, void* parentWindow, void* editor, double scale)
    : size_(size), editor_(editor), scale_(scale), pixels_(BufferFor(size, scale)) {
  if (parentWindow != nullptr) {
    window_ = platform::CreateChildWindow(parentWindow, pixels_.width(), pixels_.height(), *this);
  }
}

CFrame::~CFrame() {
  releaseCapture();
  window_.reset();
  for (CView* view : views_) {
    view->removed();
    view->forget();
  }
}

void* CFrame::getSystemWindow() const noexcept {
  return window_ != nullptr ? window_->handle() : nullptr;
}

double CFrame::getDesktopScale() const noexcept {
  return window_ != nullptr ? window_->desktopScale() : 0.0;
}

int CFrame::getEventSource() const noexcept {
  return window_ != nullptr ? window_->eventSource() : -1;
}

void CFrame::addView(CView* view) {
  if (view == nullptr) return;
  views_.push_back(view);
  view->attached(this);
  view->invalid();
}

void CFrame::idle() {
  if (window_ == nullptr) return;
  window_->processEvents();
  if (invalid_.isEmpty()) return;
  const CRect area = invalid_;
  invalid_ = {};
  paint(area);
  const int x = static_cast<int>(area.left);
  const int y = static_cast<int>(area.top);
  window_->present({pixels_.data(), pixels_.width(), pixels_.height()}, x, y,
                   static_cast<int>(area.right) - x, static_cast<int>(area.bottom) - y);
}

void CFrame::setScale(double scale) {
  if (scale == scale_) return;
  pixels_ = BufferFor(size_, scale);
  scale_ = scale;
  if (window_ != nullptr) window_->resize(pixels_.width(), pixels_.height());
  invalid_ = pixelBounds();
}

CRect CFrame::pixelBounds() const noexcept {
  return {0.0, 0.0, static_cast<double>(pixels_.width()), static_cast<double>(pixels_.height())};
}

CRect CFrame::pixelArea(const CRect& rect) const noexcept {
  return Enclosing(pixels(rect.normalized())).intersection(pixelBounds());
}

void CFrame::invalidRect(const CRect& rect) noexcept {
  const CRect area = pixelArea(rect);
  if (!area.isEmpty()) invalid_ = invalid_.unite(area);
}

const CPixelBuffer& CFrame::render() {
  invalid_ = {};
  paint(pixelBounds());
  return pixels_;
}

// Each view draws with a fresh context, so no state leaks from one draw to
// the next; what no view covers stays black. area is in pixels.
void CFrame::paint(const CRect& area) {
  pixels_.fill(area, {0, 0, 0, 255});
  for (CView* view : views_) {
    const CRect clip = pixels(view->getViewSize()).intersection(area);
    if (clip.isEmpty()) continue;
    CDrawContext context(pixels_, clip, scale_);
    view->draw(&context);
  }
}

CView* CFrame::viewAt(const CPoint& where) const noexcept {
  for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
    if ((*view)->getViewSize().pointInside(where)) return *view;
  }
  return nullptr;
}

void CFrame::mouseDown(const CPoint& where, std::int32_t buttons) {
  lastPointer_ = where;
  CView* view = captured_ != nullptr ? captured_ : viewAt(where);
  if (view == nullptr) return;
  if (view->onMouseDown(where, buttons) == kMouseEventHandled && captured_ == nullptr) {
    view->remember();
    captured_ = view;
    capturedButtons_ = buttons;
    if (window_ != nullptr) window_->capturePointer();
  }
}

void CFrame::mouseUp(const CPoint& where, std::int32_t buttons) {
  lastPointer_ = where;
  CView* view = captured_ != nullptr ? captured_ : viewAt(where);
  if (view == nullptr) return;
  view->remember();
  releaseCapture();
  view->onMouseUp(where, buttons);
  view->forget();
}

void CFrame::mouseMoved(const CPoint& where, std::int32_t buttons) {
  lastPointer_ = where;
  if (CView* view = captured_ != nullptr ? captured_ : viewAt(where)) {
    view->onMouseMoved(where, buttons);
  }
}

// The wheel goes where a move would: to the view holding the pointer, else
// the one under it.
bool CFrame::mouseWheel(const CPoint& where, double distance, std::int32_t buttons) {
  lastPointer_ = where;
  CView* view = captured_ != nullptr ? captured_ : viewAt(where);
  return view != nullptr && view->onWheel(where, distance, buttons);
}

// Forgotten before the window lets the pointer go, since a window may
// report its own release of the capture as a capture lost.
void CFrame::releaseCapture() noexcept {
  CView* released = captured_;
  if (released == nullptr) return;
  captured_ = nullptr;
  if (window_ != nullptr) window_->releasePointer();
  released->forget();
}

std::int32_t CFrame::onKeyDown(const VstKeyCode& key) {
  for (CView* view : views_) {
    if (view->onKeyDown(key) == 1) return 1;
  }
  return 0;
}

std::int32_t CFrame::onKeyUp(const VstKeyCode& key) {
  for (CView* view : views_) {
    if (view->onKeyUp(key) == 1) return 1;
  }
  return 0;
}

void CFrame::windowExposed(int x, int y, int width, int height) {
  const CRect area = CRect{static_cast<double>(x), static_cast<double>(y),
                           static_cast<double>(x + width), static_cast<double>(y + height)}
                         .intersection(pixelBounds());
  if (!area.isEmpty()) invalid_ = invalid_.unite(area);
}

// The window reports pixels; views take view units.
void CFrame::pointerPressed(double x, double y, std::int32_t buttons) {
  mouseDown({x / scale_, y / scale_}, buttons);
}

void CFrame::pointerReleased(double x, double y, std::int32_t buttons) {
  mouseUp({x / scale_, y / scale_}, buttons);
}

void CFrame::pointerMoved(double x, double y, std::int32_t buttons) {
  mouseMoved({x / scale_, y / scale_}, buttons);
}

bool CFrame::pointerWheeled(double x, double y, double notches, std::int32_t buttons) {
  return mouseWheel({x / scale_, y / scale_}, notches, buttons);
}

// A drag whose capture is lost ends as if the button came up where the
// pointer was last seen; otherwise the view would take every later move for
// a drag with no button held.
void CFrame::pointerCaptureLost() {
  if (captured_ != nullptr) mouseUp(lastPointer_, capturedButtons_);
}
