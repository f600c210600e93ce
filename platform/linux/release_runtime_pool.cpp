// SPDX-License-Identifier: GPL-3.0-or-later
// For every plug-in binary on Linux, as a source of its own target (an
// object in a static library would be left out, since nothing calls it):
// the C++ runtime linked into the binary keeps an emergency pool for
// exceptions (about 70 KiB) that it never frees, and a host that loads and
// unloads the binary, as scanners do, would lose it each time.
namespace __gnu_cxx {
void __freeres();
}

__attribute__((destructor)) static void ReleaseRuntimePool() { __gnu_cxx::__freeres(); }
