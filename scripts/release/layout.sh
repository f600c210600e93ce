# SPDX-License-Identifier: GPL-3.0-or-later
# Lays the items of contents.sh out in a folder; the release scripts source
# this file (after contents.sh) from the top of the source tree.

# is_elf FILE and is_pe FILE: whether FILE is a Linux or a Windows binary.
is_elf() { [ "$(od -An -tx1 -N4 "$1" | tr -d ' ')" = 7f454c46 ]; }
is_pe() { [ "$(od -An -tx1 -N2 "$1" | tr -d ' ')" = 4d5a ]; }

# strip_binaries PATH: strips the debugging information and the symbols that
# linking no longer needs from each ELF or PE binary at PATH, or under it
# when PATH is a bundle folder.
strip_binaries() {
  find "$1" -type f | LC_ALL=C sort | while IFS= read -r file; do
    if is_elf "$file"; then
      strip --strip-unneeded --remove-section=.comment "$file"
    elif is_pe "$file"; then
      x86_64-w64-mingw32-strip --strip-unneeded "$file"
    fi
  done
}

# place KIND ITEM FOLDER: puts ITEM into FOLDER, stripped when it is built.
# It is made beside its place and renamed into it, so that a host that has
# the old plug-in loaded keeps running on the old file.
place() {
  name=$(basename "$2")
  [ -e "$2" ] || { echo "missing $2: build it first" >&2; return 1; }
  mkdir -p "$3"
  fresh="$3/.zeft-new"
  rm -rf "$fresh"
  mkdir "$fresh"
  cp -R "$2" "$fresh/$name"
  [ "$1" = built ] && strip_binaries "$fresh/$name"
  # Libraries are read, never run: not executable, as Debian has them.
  chmod -R u+w,go-w,a+rX "$fresh/$name"
  find "$fresh/$name" -type f \( -name '*.so' -o -name '*.dll' -o -name '*.vst3' -o -name '*.clap' \) \
    -exec chmod a-x {} +
  [ -d "$3/$name" ] && mv "$3/$name" "$fresh/$name.old"
  mv -f "$fresh/$name" "$3/$name"
  rm -rf "$fresh"
}

# lay_out CONTENTS ROOT [flat]: places each item of CONTENTS (the lines of
# linux_contents or windows_contents) under ROOT, in its folder or, when
# flat, at the top.
lay_out() {
  printf '%s\n' "$1" | while read -r kind item folder; do
    if [ "${3:-}" = flat ]; then
      place "$kind" "$item" "$2"
    else
      place "$kind" "$item" "$2/$folder"
    fi
  done
}
