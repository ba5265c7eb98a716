#!/usr/bin/env bash
# The Windows installers from a build tree's programs: the .scr and the installer's step,
# signed when a certificate is given; an MSI per user and one per machine that carry them,
# signed too; the winget manifest for the two. Writes into the folder the configuration names:
#   files/                                   the programs the MSIs carry
#   nivora-screensaver-VERSION-user.msi      for the current user, no administrator
#   nivora-screensaver-VERSION-machine.msi   into the system directory, for every user
#   winget/manifests/n/Nivora/Screensaver/VERSION/   the manifest, in winget-pkgs' layout
#
# The certificate, from the environment (nothing of it is written anywhere or shown):
#   NIVORA_SIGN_PKCS12     a PKCS#12 file (.p12, .pfx) with the key and its certificates, or
#   NIVORA_SIGN_CERT and NIVORA_SIGN_KEY   the certificates (PEM or DER) and the key
#   NIVORA_SIGN_PASSWORD   the password of the PKCS#12 file or the key, when it has one
#   NIVORA_SIGN_TIMESTAMP  an RFC 3161 timestamp server's address, when wanted
# Without one the files are left unsigned, which is said once.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 installers.conf snowsaver.scr snowsaver-select.exe" >&2; exit 2; }
# shellcheck source=/dev/null
source "$1"
SCR=$2
SELECT=$3

log() { printf '==> %s\n' "$*" >&2; }

SIGNING=""
if [ -n "${NIVORA_SIGN_PKCS12:-}" ]; then
    [ -r "$NIVORA_SIGN_PKCS12" ] || { log "cannot read NIVORA_SIGN_PKCS12 ($NIVORA_SIGN_PKCS12)"; exit 1; }
    SIGNING=(-pkcs12 "$NIVORA_SIGN_PKCS12")
elif [ -n "${NIVORA_SIGN_CERT:-}" ] || [ -n "${NIVORA_SIGN_KEY:-}" ]; then
    [ -r "${NIVORA_SIGN_CERT:-}" ] && [ -r "${NIVORA_SIGN_KEY:-}" ] ||
        { log "signing needs both NIVORA_SIGN_CERT and NIVORA_SIGN_KEY, readable"; exit 1; }
    SIGNING=(-certs "$NIVORA_SIGN_CERT" -key "$NIVORA_SIGN_KEY")
else
    log "unsigned: no certificate (NIVORA_SIGN_PKCS12, or NIVORA_SIGN_CERT and NIVORA_SIGN_KEY)"
fi

# Signs a file in place with SHA-256, its description the product's name. The password goes
# on standard input, never on a command line.
sign() { # file
    [ -n "$SIGNING" ] || return 0
    local args=(sign "${SIGNING[@]}" -h sha256 -n "$PRODUCT_NAME" -readpass -)
    [ -n "${NIVORA_SIGN_TIMESTAMP:-}" ] && args+=(-ts "$NIVORA_SIGN_TIMESTAMP")
    rm -f "$1.signed"
    printf '%s' "${NIVORA_SIGN_PASSWORD:-}" |
        osslsigncode "${args[@]}" -in "$1" -out "$1.signed" >/dev/null ||
        { rm -f "$1.signed"; log "cannot sign $1"; exit 1; }
    mv "$1.signed" "$1"
}

mkdir -p "$OUT/files"
cp "$SCR" "$OUT/files/snowsaver.scr"
cp "$SELECT" "$OUT/files/snowsaver-select.exe"
cp "$ICON" "$OUT/files/snowsaver.ico"
sign "$OUT/files/snowsaver.scr"
sign "$OUT/files/snowsaver-select.exe"

# wixl finds the files by paths relative to the folder it runs in, and takes the architecture
# from its option only.
cd "$OUT"
for scope in user machine; do
    code=PRODUCT_CODE_${scope^^}
    msi="nivora-screensaver-$VERSION-$scope.msi"
    wixl -a x64 -D Scope="$scope" -D ProductCode="${!code}" -D Version="$VERSION" \
        -D ProductName="$PRODUCT_NAME" -D Publisher="$PUBLISHER" -D Icon=files/snowsaver.ico \
        -D Scr=files/snowsaver.scr -D Select=files/snowsaver-select.exe -o "$msi.new" "$WXS"
    sign "$msi.new"
    mv "$msi.new" "$msi"
done

# The manifest in winget-pkgs' layout: the version, its installers and its default locale.
id=Nivora.Screensaver
dir="$OUT/winget/manifests/n/Nivora/Screensaver/$VERSION"
rm -rf "$OUT/winget"
mkdir -p "$dir"
header() { # manifest type
    printf '# Made by make-installers.sh for %s %s.\n' "$PRODUCT_NAME" "$VERSION"
    printf '# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.1.6.0.schema.json\n' "$1"
    printf 'PackageIdentifier: %s\nPackageVersion: %s\n' "$id" "$VERSION"
}
{
    header version
    printf 'DefaultLocale: en-US\nManifestType: version\nManifestVersion: 1.6.0\n'
} >"$dir/$id.yaml"
{
    header installer
    printf 'InstallerType: msi\nUpgradeBehavior: install\nInstallers:\n'
    for scope in user machine; do
        code=PRODUCT_CODE_${scope^^}
        file="nivora-screensaver-$VERSION-$scope.msi"
        sha=$(sha256sum "$OUT/$file" | cut -d' ' -f1)
        printf '  - Architecture: x64\n    Scope: %s\n    InstallerUrl: %s/%s\n' \
            "$scope" "$RELEASE_URL" "$file"
        printf '    InstallerSha256: %s\n    ProductCode: "{%s}"\n' "${sha^^}" "${!code}"
    done
    printf 'ManifestType: installer\nManifestVersion: 1.6.0\n'
} >"$dir/$id.installer.yaml"
{
    header defaultLocale
    printf 'PackageLocale: en-US\nPublisher: %s\nPackageName: %s\n' "$PUBLISHER" "$PRODUCT_NAME"
    printf 'License: Freeware\n'
    printf 'ShortDescription: Snow falling over a winter scene, as a screensaver.\n'
    printf 'Tags:\n  - screensaver\n  - snow\n'
    printf 'ManifestType: defaultLocale\nManifestVersion: 1.6.0\n'
} >"$dir/$id.locale.en-US.yaml"
