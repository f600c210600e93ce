// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/vest_view.h"

#include "plugin/cvest.h"

CVeSTView::CVeSTView(const CRect& size, CVeST* plugin) noexcept
    : CView(size), plugin(plugin), bounds(size) {}

// Without an OnDraw entry, drawContext is left untouched.
void CVeSTView::draw(CDrawContext* context) {
  if (plugin->callbacks.OnDraw == nullptr) return;
  // The context is set only for the callback and cleared after it, so drawing entries used outside
  // a paint find null. The size passed is that of bounds, as the view was made.
  plugin->drawContext = context;
  plugin->callbacks.OnDraw(plugin, bounds.right - bounds.left, bounds.bottom - bounds.top);
  plugin->drawContext = nullptr;
}

// Reported handled even without a callback, so the frame sends the following moves and the release
// here.
CMouseEventResult CVeSTView::onMouseDown(const CPoint& where, std::int32_t buttons) {
  if (plugin->callbacks.OnMouseDown != nullptr) {
    plugin->callbacks.OnMouseDown(plugin, where.x, where.y, buttons);
  }
  return kMouseEventHandled;
}

CMouseEventResult CVeSTView::onMouseUp(const CPoint& where, std::int32_t buttons) {
  if (plugin->callbacks.OnMouseUp != nullptr) {
    plugin->callbacks.OnMouseUp(plugin, where.x, where.y, buttons);
  }
  return kMouseEventHandled;
}

CMouseEventResult CVeSTView::onMouseMoved(const CPoint& where, std::int32_t buttons) {
  if (plugin->callbacks.OnMouseMove != nullptr) {
    plugin->callbacks.OnMouseMove(plugin, where.x, where.y, buttons);
  }
  return kMouseEventHandled;
}

// Left to the host when there is no callback or the callback returns false.
bool CVeSTView::onWheel(const CPoint& where, double distance, std::int32_t buttons) {
  return plugin->callbacks.OnMouseWheel != nullptr &&
         plugin->callbacks.OnMouseWheel(plugin, where.x, where.y, distance, buttons);
}

// Keys count as handled (1) whether or not a callback exists.
std::int32_t CVeSTView::onKeyDown(const VstKeyCode& key) {
  if (plugin->callbacks.OnKeyDown != nullptr) {
    plugin->callbacks.OnKeyDown(plugin, key.character, key.modifier, key.virt);
  }
  return 1;
}

std::int32_t CVeSTView::onKeyUp(const VstKeyCode& key) {
  if (plugin->callbacks.OnKeyUp != nullptr) {
    plugin->callbacks.OnKeyUp(plugin, key.character, key.modifier, key.virt);
  }
  return 1;
}
