// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stb_image.h>

#include "editor_session.h"
#include "plugin_instance.h"
#include "synthetic_input.h"

namespace {

constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 360;
// The Gain knob's square on the panel, and its centre.
constexpr int kGainLeft = 37, kGainTop = 192, kGainSize = 115;
constexpr int kGainX = kGainLeft + kGainSize / 2, kGainY = kGainTop + kGainSize / 2;

// A DAW's editor loop: dispatches the window messages of this thread and
// calls effEditIdle about every 10 ms.
void Idle(const PluginInstance& plugin, int milliseconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    plugin.dispatch(effEditIdle);
    Sleep(10);
  } while (static_cast<LONG>(GetTickCount() - end) < 0);
}

// The window a DAW gives the plug-in to open its editor in.
HWND MakeHostWindow() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "ZEFTTestHost";
  RegisterClassExA(&windowClass);
  return CreateWindowExA(0, "ZEFTTestHost", "ZEFT test host",
                         WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kEditorWidth,
                         kEditorHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Tells the caller where the editor is, and idles until the screenshot is taken.
bool AwaitScreenshot(const PluginInstance& plugin, HWND editor, const EditorSessionFiles& files) {
  POINT origin{0, 0};
  ClientToScreen(editor, &origin);
  const std::string partial = files.ready + ".partial";
  FILE* ready = std::fopen(partial.c_str(), "w");
  if (ready == nullptr) return false;
  std::fprintf(ready, "%ld %ld %d %d\n", origin.x, origin.y, kEditorWidth, kEditorHeight);
  std::fclose(ready);
  MoveFileA(partial.c_str(), files.ready.c_str());  // appears whole
  for (int waited = 0; waited < 60000; waited += 50) {
    if (FileExists(files.go)) return true;
    Idle(plugin, 50);
  }
  return false;
}

// Share of the editor's pixels on the screenshot that show the panel's
// artwork; the knobs, needle and texts drawn over it make up the rest.
double PanelShare(const EditorSessionFiles& files, POINT origin) {
  int shotWidth = 0, shotHeight = 0, panelWidth = 0, panelHeight = 0, channels = 0;
  stbi_uc* shot = stbi_load(files.screenshot.c_str(), &shotWidth, &shotHeight, &channels, 3);
  stbi_uc* panel = stbi_load(files.panelImage.c_str(), &panelWidth, &panelHeight, &channels, 3);
  long matching = 0;
  if (shot != nullptr && panel != nullptr && panelWidth == kEditorWidth &&
      panelHeight == kEditorHeight && origin.x + kEditorWidth <= shotWidth &&
      origin.y + kEditorHeight <= shotHeight) {
    for (int y = 0; y < kEditorHeight; ++y) {
      for (int x = 0; x < kEditorWidth; ++x) {
        const stbi_uc* a = panel + (y * kEditorWidth + x) * 3;
        const stbi_uc* b = shot + ((origin.y + y) * shotWidth + origin.x + x) * 3;
        const bool same = std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 &&
                          std::abs(a[2] - b[2]) <= 8;
        matching += same ? 1 : 0;
      }
    }
  }
  stbi_image_free(shot);
  stbi_image_free(panel);
  return static_cast<double>(matching) / (kEditorWidth * kEditorHeight);
}

// Rests on the knob's centre, presses, moves vertically by `distance` in
// steps that the panel sees one by one, and releases.
void DragGain(const PluginInstance& plugin, HWND editor, int distance) {
  synthetic::MovePointer(editor, kGainX, kGainY);
  Idle(plugin, 150);
  synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
  Idle(plugin, 100);
  constexpr int kSteps = 5;
  for (int step = 1; step <= kSteps; ++step) {
    synthetic::MovePointer(editor, kGainX, kGainY + distance * step / kSteps);
    Idle(plugin, 100);
  }
  synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
  Idle(plugin, 150);
}

// A drag 20 px up from Gain 0, then the host takes the pointer (a dialog)
// and the release goes to it; the pointer comes back to the knob and moves
// on up with no button held.
void LoseCaptureMidDrag(const PluginInstance& plugin, HWND editor, HWND host) {
  synthetic::MovePointer(editor, kGainX, kGainY);
  Idle(plugin, 150);
  synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
  Idle(plugin, 100);
  synthetic::MovePointer(editor, kGainX, kGainY - 20);
  Idle(plugin, 100);
  SetCapture(host);
  synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
  Idle(plugin, 100);  // the release goes to the host, which holds the capture
  ReleaseCapture();
  for (int step = 1; step <= 4; ++step) {
    synthetic::MovePointer(editor, kGainX, kGainY - 20 - 10 * step);
    Idle(plugin, 100);
  }
}

void CheckDrags(const PluginInstance& plugin, HWND editor, Checks& checks) {
  plugin.setParameter(1, 0.3f);
  Idle(plugin, 150);
  const float before = plugin.parameter(1);
  DragGain(plugin, editor, -40);
  const float raised = plugin.parameter(1);
  std::printf("Gain %.4f, after a drag 40 px up %.4f\n", before, raised);
  checks.require(std::fabs(raised - before - 0.2f) < 1e-5f, "a drag 40 px up raises Gain by 0.2");

  // Far below the window: the drag still arrives, and Gain stops at 0.
  DragGain(plugin, editor, 300);
  std::printf("after a drag 300 px down, leaving the window %.4f\n", plugin.parameter(1));
  checks.require(plugin.parameter(1) == 0.0f, "a drag leaving the window still arrives");

  LoseCaptureMidDrag(plugin, editor, GetParent(editor));
  std::printf("after a drag 20 px up whose capture the host took %.4f\n", plugin.parameter(1));
  checks.require(std::fabs(plugin.parameter(1) - 0.1f) < 1e-5f,
                 "a drag whose capture is lost ends there");
}

}  // namespace

void RunEditorSession(const PluginLibrary& library, const EditorSessionFiles& files, Checks& checks) {
  const PluginInstance plugin(library.entry("VSTPluginMain"));
  checks.require(plugin.effect != nullptr, "the entry makes a plug-in");
  if (plugin.effect == nullptr) return;
  plugin.start();

  ERect* rect = nullptr;
  plugin.dispatch(effEditGetRect, 0, 0, &rect);
  checks.require(rect != nullptr && rect->right - rect->left == kEditorWidth &&
                     rect->bottom - rect->top == kEditorHeight,
                 "the editor is 400 by 360");

  const HWND host = MakeHostWindow();
  checks.require(host != nullptr, "a host window");
  if (host == nullptr) return;
  plugin.dispatch(effEditOpen, 0, 0, host);
  const HWND editor = GetWindow(host, GW_CHILD);
  checks.require(editor != nullptr, "the editor opens a child window of the host's");
  if (editor != nullptr) {
    Idle(plugin, 1000);
    checks.require(AwaitScreenshot(plugin, editor, files), "the screenshot is taken");
    POINT origin{0, 0};
    ClientToScreen(editor, &origin);
    const double share = PanelShare(files, origin);
    std::printf("%.1f %% of the editor's pixels on the screenshot show the panel\n", share * 100);
    checks.require(share >= 0.5, "the screenshot shows the panel");
    CheckDrags(plugin, editor, checks);
  }
  plugin.dispatch(effEditClose);
  checks.require(GetWindow(host, GW_CHILD) == nullptr, "closing the editor removes its window");
  DestroyWindow(host);
}
