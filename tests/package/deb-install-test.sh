#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a clean Debian 12 root and checks it as a
# new user's machine would see it: apt resolves every dependency (none is
# pre-installed), `quirvenc --version` runs, lintian finds no error and no
# warning without an override, the desktop entry and the AppStream metainfo
# validate without a hint, the guide, the licence and the release notes are
# installed and named by --help and the man page, no program or Qt platform
# plugin misses a library, and the installed programs run on an X server.
#
#   tests/package/deb-install-test.sh [PACKAGE.deb]   (as root)
#
# The minimal root (debootstrap --variant=minbase bookworm, from the mirror
# this machine's apt uses) is made once and kept in build/debian12-root; each
# run works on a fresh copy of it, and the packages apt downloads are kept in
# build/debian12-apt-archives, so a rerun takes seconds.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "deb install test: $*" >&2; echo "0 passed, 1 failed"; exit 1; }
for tool in debootstrap chroot desktop-file-validate appstreamcli lintian Xvfb xdotool xprop import; do
  command -v "$tool" >/dev/null || fail "needs $tool (bash scripts/setup-linux.sh installs it)"
done
[ "$(id -u)" = 0 ] || fail "must run as root (debootstrap and chroot)"
source scripts/test-desktop.sh

package=${1:-$(ls build/packages/quirvenc_*_amd64.deb 2>/dev/null | tail -n 1)}
[ -f "$package" ] || fail "no package: build it with cpack (see scripts/test-all.sh)"
version=$(dpkg-deb -f "$package" Version)

base=$PWD/build/debian12-root
archives=$PWD/build/debian12-apt-archives
work=$PWD/build/debian12-test-root

# The first mirror this machine's apt knows for Debian itself.
mirror() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        tr ' ' '\n' | grep -v -- '-security' | head -n 1 || true)
  [ -n "$uri" ] || uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]]\+bookworm[[:space:]].*/\2/p' \
    /etc/apt/sources.list 2>/dev/null | head -n 1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

if [ ! -f "$base/.complete" ]; then
  url=$(mirror)
  echo "making a minimal Debian 12 root from $url (once; kept in $base)"
  rm -rf "$base"
  debootstrap --variant=minbase bookworm "$base" "$url" >"$PWD/build/debootstrap.log" 2>&1 ||
    fail "debootstrap failed; see build/debootstrap.log"
  # The updates suite too, as this machine's apt has it: the package was
  # built against its libraries.
  echo "deb $url bookworm-updates main" >>"$base/etc/apt/sources.list"
  chroot "$base" apt-get update -q >/dev/null || fail "apt-get update failed in the root"
  touch "$base/.complete"
fi

cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$work"
cp -a "$base" "$work"
mkdir -p "$archives"
cp "$archives"/*.deb "$work/var/cache/apt/archives/" 2>/dev/null || true
cp "$package" "$work/tmp/"

install() {
  chroot "$work" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io \
    "/tmp/$(basename "$package")"
}
# Lists made long ago may name packages the mirror no longer has: refresh
# them once and try again.
if ! install >"$PWD/build/deb-install.log" 2>&1; then
  chroot "$work" apt-get update -q >/dev/null &&
    install >"$PWD/build/deb-install.log" 2>&1 ||
    fail "apt could not install the package; see build/deb-install.log"
  cp "$work/var/lib/apt/lists/"*_Packages* "$base/var/lib/apt/lists/" 2>/dev/null || true
fi
cp "$work/var/cache/apt/archives/"*.deb "$archives/" 2>/dev/null || true

failures=0
passes=0
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passes=$((passes + 1))
  else
    echo "FAILED: $name" >&2
    failures=$((failures + 1))
  fi
}

prints_version() {
  local out
  out=$(chroot "$work" env -i PATH=/usr/bin:/bin /usr/bin/quirvenc --version) || return 1
  [ "$out" = "quirvenc $version" ] || { echo "printed: $out" >&2; return 1; }
}
no_missing_library() {
  local missing
  missing=$(chroot "$work" sh -c 'for f in /usr/bin/quirvenc /usr/bin/quirvenc-demo-game \
      /usr/libexec/quirvenc/keyguard \
      /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
      [ -e "$f" ] || echo "$f: not installed"; ldd "$f" | sed "s|^|$f: |"; done' |
    grep -E 'not (found|installed)' || true)
  [ -z "$missing" ] || { echo "$missing" >&2; return 1; }
}
has_qt_translations() {
  [ -f "$work/usr/share/qt6/translations/qtbase_ca.qm" ] &&
    [ -f "$work/usr/share/qt6/translations/qtbase_es.qm" ]
}
installed() { [ -f "$work/$1" ] || { echo "missing $1" >&2; return 1; }; }
# Started by quirvenc only: in its own folder, nowhere on PATH.
guardian_off_path() {
  installed usr/libexec/quirvenc/keyguard || return 1
  local on_path
  on_path=$(chroot "$work" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c 'command -v keyguard' || true)
  [ -z "$on_path" ] || { echo "keyguard is on PATH: $on_path" >&2; return 1; }
}

# lintian on the package itself: no error, and no warning that the package's
# overrides (each with its reason) do not explain. A package built without a
# publisher's maintainer (QUIRVENC_MAINTAINER) names the developer without an
# address, in the Maintainer field and the changelog's signature, which
# lintian calls malformed; those two are said, not hidden.
lintian_clean() {
  local suppress=()
  if ! dpkg-deb -f "$package" Maintainer | grep -q '<.*@.*>'; then
    echo "note: the Maintainer field has no address (QUIRVENC_MAINTAINER unset):" \
      "lintian's malformed-contact and bogus-mail-host-in-debian-changelog are not counted" >&2
    suppress=(--suppress-tags malformed-contact,bogus-mail-host-in-debian-changelog)
  fi
  lintian --fail-on error,warning --show-overrides "${suppress[@]}" "$package" >&2
}
# desktop-file-validate exits 0 on hints; any line it prints is one.
desktop_entry_clean() {
  local said
  said=$(desktop-file-validate "$work/usr/share/applications/cat.quirvenc.Quirvenc.desktop" 2>&1) ||
    { echo "$said" >&2; return 1; }
  [ -z "$said" ] || { echo "$said" >&2; return 1; }
}
doc=usr/share/doc/quirvenc
# Every picture the installed guides show is installed beside them.
guide_pictures_installed() {
  local guide picture missing=0
  for guide in guia-ca.md guia-es.md guide-en.md; do
    installed "$doc/$guide" || return 1
    for picture in $(grep -o '](images/[^)]*)' "$work/$doc/$guide" | sed 's/^](//; s/)$//'); do
      installed "$doc/$picture" || missing=1
    done
  done
  [ "$missing" = 0 ]
}
# The DEP-5 copyright file names the licence the project's files carry.
copyright_names_licence() {
  installed "$doc/copyright" || return 1
  head -n 1 "$work/$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -q '^License: GPL-3.0-or-later$' "$work/$doc/copyright"
}
# --help and the man page name the guide where the package put it.
# The root has no /proc: the program finds itself by its path, or along PATH.
help_names_guide() {
  local out program
  for program in /usr/bin/quirvenc quirvenc; do
    out=$(chroot "$work" env -i PATH=/usr/bin:/bin "$program" --help) || return 1
    grep -q "^User guide: /$doc/guia-ca.md" <<<"$out" ||
      { echo "$program --help says: $out" >&2; return 1; }
  done
}
man_page_names_guide() {
  local page
  page=$(gzip -dc "$work/usr/share/man/man1/quirvenc.1.gz") || return 1
  grep -q "^\.SH EXIT STATUS" <<<"$page" && grep -q "/$doc/" <<<"$page" &&
    grep -qE '^\.TH QUIRVENC 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}"' <<<"$page" &&
    ! grep -q '@' <<<"$page" || { echo "the man page lacks its sections, date or guide" >&2; return 1; }
}

# The installed quirvenc on an X server of the test's own, reached from
# inside the root over the loopback network: it shows its windows, starts
# the installed demo game and asks for the game's keys. The screen is kept
# in build/packages/installed-run.png.
quirvenc_pid=
stop_display() {
  [ -n "$quirvenc_pid" ] && kill "$quirvenc_pid" 2>/dev/null && wait "$quirvenc_pid" 2>/dev/null
  quirvenc_pid=
  stop_test_desktop
}
window_shows() {  # DISPLAY TITLE-PATTERN: within 30 s
  local tries
  for tries in $(seq 150); do
    DISPLAY=$1 xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "no window titled like '$2'" >&2
  return 1
}
runs_on_a_display() {
  local DISPLAY  # the test desktop's, for this check only
  start_test_desktop --tcp || return 1
  local n=${DISPLAY#:}
  mkdir -p "$work/tmp/run" && chmod 700 "$work/tmp/run"
  chroot "$work" env -i PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR=/tmp/run \
    DISPLAY="127.0.0.1:$n" /usr/bin/quirvenc /usr/bin/quirvenc-demo-game \
    >"$PWD/build/installed-run.log" 2>&1 &
  quirvenc_pid=$!
  local shown=0
  window_shows ":$n" '^Quirvenc$' && window_shows ":$n" '^Joc de prova$' &&
    window_shows ":$n" '^Quines tecles controlen el joc' && shown=1
  # The desktop entry's StartupWMClass is the class the main window has, so
  # a task bar groups the window under the entry's icon.
  local class wanted
  wanted=$(sed -n 's/^StartupWMClass=//p' "$work/usr/share/applications/cat.quirvenc.Quirvenc.desktop")
  class=$(DISPLAY=":$n" xprop -id "$(DISPLAY=":$n" xdotool search --onlyvisible --name '^Quirvenc$' | head -n 1)" WM_CLASS |
    sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  if [ -z "$wanted" ] || [ "$class" != "$wanted" ]; then
    echo "the main window's class is '$class', the desktop entry's StartupWMClass '$wanted'" >&2
    shown=0
  fi
  # Its key guardian, found in the installed layout.
  pgrep -x -P "$quirvenc_pid" keyguard >/dev/null ||
    { echo "the installed quirvenc runs without its key guardian" >&2; shown=0; }
  sleep 1
  DISPLAY=":$n" import -silent -window root "$PWD/build/packages/installed-run.png" || true
  stop_display
  [ "$shown" = 1 ] || { cat "$PWD/build/installed-run.log" >&2; return 1; }
}

check "quirvenc --version prints \"quirvenc $version\"" prints_version
check "no missing library (ldd)" no_missing_library
check "lintian: no error, no warning without an override" lintian_clean
check "desktop entry validates, without a hint" desktop_entry_clean
check "metainfo validates (pedantic), without an error" \
  appstreamcli validate --pedantic --no-net "$work/usr/share/metainfo/cat.quirvenc.Quirvenc.metainfo.xml"
check "copyright (DEP-5) names GPL-3.0-or-later" copyright_names_licence
check "release notes and third-party list" \
  bash -c 'for f in "$@"; do [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }; done' - \
  "$work/$doc/changelog.gz" "$work/$doc/THIRD-PARTY"
check "the guides and every picture they show" guide_pictures_installed
check "--help names the installed guide" help_names_guide
check "the man page: exit status, date, the guide" man_page_names_guide
check "icon in the hicolor theme" \
  installed usr/share/icons/hicolor/48x48/apps/cat.quirvenc.Quirvenc.png
check "man page" installed usr/share/man/man1/quirvenc.1.gz
check "demo game" installed usr/bin/quirvenc-demo-game
check "key guardian in /usr/libexec/quirvenc, not on PATH" guardian_off_path
check "Qt's Catalan and Spanish translations" has_qt_translations
check "runs on a display: main window, demo game, key dialog, key guardian" runs_on_a_display

echo "deb install test: $passes passed, $failures failed"
[ "$failures" = 0 ]
