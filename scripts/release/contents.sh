# SPDX-License-Identifier: GPL-3.0-or-later
# What a release holds, in one place; the other release scripts source this
# file. Each line is an item: whether it is built (and so stripped when it
# ships: a binary, or a bundle folder whose binaries are stripped) or a file
# of the source tree, its path, and the folder under the installation prefix
# it goes to. The archives put every item at their top.

# The Linux installation, the Linux archive and the Debian package.
#   linux_contents BUILD_FOLDER
linux_contents() {
  cat <<END
built $1/ZEFT.so lib/vst
built $1/ZEFT.vst3 lib/vst3
built $1/ZEFT.lv2 lib/lv2
built $1/ZEFT.clap lib/clap
built $1/zeft-host bin
source host/zeft-host.1 share/man/man1
source README.md share/doc/zeft
source LICENSE share/doc/zeft
source THIRD_PARTY.md share/doc/zeft
END
}

# The Windows archive.
#   windows_contents BUILD_FOLDER
windows_contents() {
  cat <<END
built $1/ZEFT.dll .
built $1/ZEFT.vst3 .
built $1/ZEFT.clap .
source README.md .
source LICENSE .
source THIRD_PARTY.md .
source scripts/release/INSTALL-Windows.txt .
END
}
