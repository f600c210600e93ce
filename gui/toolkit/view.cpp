// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/view.h"

#include "gui/toolkit/frame.h"

// Defaults draw nothing and leave every event unhandled (NotHandled, false, 0), so a plain view
// never takes the pointer or keys.
void CView::draw(CDrawContext*) {}

CMouseEventResult CView::onMouseDown(const CPoint&, std::int32_t) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseUp(const CPoint&, std::int32_t) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseMoved(const CPoint&, std::int32_t) { return kMouseEventNotHandled; }

bool CView::onWheel(const CPoint&, double, std::int32_t) { return false; }

std::int32_t CView::onKeyDown(const VstKeyCode&) { return 0; }

std::int32_t CView::onKeyUp(const VstKeyCode&) { return 0; }

// A view without a frame (before attached or after removed) drops the request.
void CView::invalidRect(const CRect& rect) noexcept {
  if (frame_ != nullptr) frame_->invalidRect(rect);
}
