// SPDX-License-Identifier: GPL-3.0-or-later
// Where the editor's scale comes from, first answer wins: the host (VST
// 2.4's 'PreS' vendor request, the VST3 and LV2 editors' own messages), the
// ZEFT_SCALE environment variable, the desktop, otherwise 1. The variable
// is the user's override for hosts that say nothing, so it goes before the
// desktop, which always answers on Windows and mostly on Linux. The scale
// chooses the editor's size and artwork and nothing else: the sound, the
// parameters and the state never depend on it.
#pragma once

// The host's request to scale the editor: effVendorSpecific with this
// index and value, the factor as the float opt.
inline constexpr int kScaleRequestIndex = 0x50726553;   // 'PreS'
inline constexpr long kScaleRequestValue = 0x41654373;  // 'AeCs'

// What a user can set for hosts that say nothing.
inline constexpr char kScaleVariable[] = "ZEFT_SCALE";

// The usable scale the text of ZEFT_SCALE names ("1.5", "2"); 0 for no
// text or one that is not a number alone.
double ScaleFromText(const char* text) noexcept;

// The first usable answer (UsableScale, gui/toolkit/scale.h) of the host,
// the variable's text and the desktop; 1 when none is.
double ChosenScale(double host, const char* variable, double desktop) noexcept;

// The desktop's scale as the last editor to open read it on its window's
// connection; 0 before any has. A host asks an editor's size before it
// opens (and a scan asks nothing else): the size is then reported at this
// scale without a connection to the desktop of its own, and an editor
// that opens on a desktop of another scale asks its host to resize.
// Written by the thread that opens an editor, read by any thread that asks
// a size, as a relaxed atomic: a stale value only costs that resize.
void RememberDesktopScale(double scale) noexcept;
double RememberedDesktopScale() noexcept;
