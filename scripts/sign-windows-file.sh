#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs one Windows program or installer in place (Authenticode, with
# osslsigncode) with the certificate that QUIRVENC_SIGNING_CERT names: a
# PKCS#12 file (.pfx/.p12). Its password, if any, is read from the file
# QUIRVENC_SIGNING_PASSWORD_FILE; QUIRVENC_SIGNING_TIMESTAMP names a
# timestamp server (RFC 3161), which keeps the signature valid after the
# certificate expires. The package script runs it for every program, and
# makensis for the installer and its uninstaller.
set -euo pipefail
file=${1:?usage: sign-windows-file.sh FILE}
cert=${QUIRVENC_SIGNING_CERT:?QUIRVENC_SIGNING_CERT names no certificate}
[[ -f "$cert" ]] || { echo "no certificate file $cert" >&2; exit 1; }
command -v osslsigncode >/dev/null ||
  { echo "signing needs osslsigncode (scripts/setup-windows.sh installs it)" >&2; exit 1; }
args=(sign -pkcs12 "$cert" -n Quirvenc -h sha256)
[[ -n "${QUIRVENC_SIGNING_PASSWORD_FILE:-}" ]] && args+=(-readpass "$QUIRVENC_SIGNING_PASSWORD_FILE")
[[ -n "${QUIRVENC_SIGNING_TIMESTAMP:-}" ]] && args+=(-ts "$QUIRVENC_SIGNING_TIMESTAMP")
# osslsigncode writes only a file that does not exist yet.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
osslsigncode "${args[@]}" -in "$file" -out "$scratch/signed" >/dev/null
mv -f "$scratch/signed" "$file"
echo "signed $file"
