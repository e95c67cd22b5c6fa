#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package script's signing step: given a certificate file, every
# program, the installer and the uninstaller it writes carry an Authenticode
# signature, and the read-me says nothing of unsigned programs; without one,
# the read-me says they are unsigned. The certificate is a throwaway one
# made for this run only (nothing trusts it; the signatures are looked at,
# not verified against a chain).
set -euo pipefail
: "${QUIRVENC_BUILD:?}" "${QUIRVENC_PACKAGES:?}"
export QUIRVENC_SETUP_SCRIPT=scripts/setup-windows.sh
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/scripts/test-requires.sh"
test_requires osslsigncode osslsigncode openssl openssl unzip unzip || exit 1
WORK=$(mktemp -d /tmp/quirvenc-signing.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
signed() {
  rm -f "$WORK/sig.der"
  osslsigncode extract-signature -in "$1" -out "$WORK/sig.der" >/dev/null 2>&1
}

# The unsigned packages the fixture made.
unzip -q -o "$QUIRVENC_PACKAGES"/quirvenc-*-windows.zip -d "$WORK/unsigned"
grep -q 'not signed' "$WORK/unsigned/Quirvenc/LLEGEIX-ME.txt" ||
  fail "the unsigned package's read-me does not say it is unsigned"
signed "$WORK/unsigned/Quirvenc/quirvenc.exe" && fail "an unsigned build's program carries a signature"

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Quirvenc signing test" \
  -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null
printf 'prova\n' >"$WORK/password"
openssl pkcs12 -export -inkey "$WORK/key.pem" -in "$WORK/cert.pem" \
  -passout file:"$WORK/password" -out "$WORK/test.pfx"

QUIRVENC_SIGNING_CERT="$WORK/test.pfx" QUIRVENC_SIGNING_PASSWORD_FILE="$WORK/password" \
  QUIRVENC_WINDOWS_BUILD="$QUIRVENC_BUILD" QUIRVENC_PACKAGES="$WORK/signed-packages" \
  bash "$root/scripts/package-windows.sh" --no-build >"$WORK/package.out" 2>&1 ||
  { cat "$WORK/package.out" >&2; fail "packaging with a certificate failed"; }
unzip -q "$WORK"/signed-packages/quirvenc-*-windows.zip -d "$WORK/signed"
programs=(quirvenc.exe keyguard.exe quirvenc-demo-game.exe)
for exe in "${programs[@]}"; do
  signed "$WORK/signed/Quirvenc/$exe" || fail "$exe is not signed"
done
signed "$WORK"/signed-packages/quirvenc-*-windows-setup.exe || fail "the installer is not signed"
# The programs, then the uninstaller makensis packs, then the installer.
[[ $(grep -c '^signed ' "$WORK/package.out") -eq $((${#programs[@]} + 2)) ]] ||
  fail "the uninstaller was not signed: $(grep '^signed ' "$WORK/package.out" | tr '\n' ' ')"
grep -q 'not signed' "$WORK/signed/Quirvenc/LLEGEIX-ME.txt" &&
  fail "the signed package's read-me says it is unsigned"
echo "signing step: passed"
