#!/usr/bin/env bash
# The winget manifest the installers' script writes: winget-pkgs' layout (a version, an
# installer and a default-locale file in manifests/n/Nivora/Screensaver/VERSION), the fields
# each type requires, and for each installer the SHA-256, product code, version and scope of
# the MSI it names.
set -u
INSTALLERS="$1"
source "$(dirname "${BASH_SOURCE[0]}")/blackbox-lib.sh"
# shellcheck source=/dev/null
source "$INSTALLERS/installers.conf"

id=Nivora.Screensaver
dir="$INSTALLERS/winget/manifests/n/Nivora/Screensaver/$VERSION"
[ "$(ls "$dir" 2>/dev/null | sort | tr '\n' ' ')" = \
    "$id.installer.yaml $id.locale.en-US.yaml $id.yaml " ] ||
    fail "not the three files of winget-pkgs' layout in $dir: $(ls "$dir" 2>&1)"

# A top-level field's value, quotes taken away.
field() { # file name
    awk -v n="$2" '$1 == n ":" { sub(/^[^:]+: */, ""); gsub(/"/, ""); print; exit }' "$dir/$1"
}

while read -r file type required; do
    for name in PackageIdentifier PackageVersion ManifestType ManifestVersion $required; do
        [ -n "$(field "$file" "$name")" ] || fail "$file has no $name"
    done
    [ "$(field "$file" PackageIdentifier)" = "$id" ] || fail "$file is not for $id"
    [ "$(field "$file" PackageVersion)" = "$VERSION" ] || fail "$file is not for $VERSION"
    [ "$(field "$file" ManifestType)" = "$type" ] || fail "$file is no $type manifest"
    [ "$(field "$file" ManifestVersion)" = "$(field "$id.yaml" ManifestVersion)" ] ||
        fail "$file's manifest version differs from the version file's"
done <<TABLE
$id.yaml version DefaultLocale
$id.installer.yaml installer InstallerType
$id.locale.en-US.yaml defaultLocale PackageLocale Publisher PackageName License ShortDescription
TABLE
[ "$(field "$id.yaml" DefaultLocale)" = en-US ] || fail "the default locale is not en-US"
[ "$(field "$id.locale.en-US.yaml" Publisher)" = "$PUBLISHER" ] || fail "another publisher"
[ "$(field "$id.locale.en-US.yaml" PackageName)" = "$PRODUCT_NAME" ] || fail "another name"
grep -qx '  - screensaver' "$dir/$id.locale.en-US.yaml" || fail "no tag screensaver"

# Each installer: url, scope, SHA-256 and product code, as one line each.
awk '/^  - / { if (entry) print entry; entry = "" }
     /^  - |^    / { sub(/^  - |^    /, ""); gsub(/"/, ""); entry = entry " " $0 }
     END { if (entry) print entry }' "$dir/$id.installer.yaml" >"$WORK/installers"
[ "$(wc -l <"$WORK/installers")" = 2 ] || fail "not two installers: $(cat "$WORK/installers")"
for scope in user machine; do
    entry=$(grep -E "Scope: $scope( |$)" "$WORK/installers") || fail "no $scope installer"
    value() { sed -E "s/.*$1: ([^ ]+).*/\1/" <<<"$entry"; }
    msi="$INSTALLERS/$(basename "$(value InstallerUrl)")"
    [ -f "$msi" ] || fail "the $scope installer names $(value InstallerUrl), not one of the MSIs"
    sha=$(sha256sum "$msi" | cut -d' ' -f1)
    [ "$(value InstallerSha256)" = "${sha^^}" ] ||
        fail "the $scope installer's SHA-256 is not that of $(basename "$msi")"
    [ "$(value Architecture)" = x64 ] || fail "the $scope installer is not for x64"
    property() { msiinfo export "$msi" Property | awk -v n="$1" '$1 == n { print $2 }' | tr -d '\r'; }
    [ "$(value ProductCode)" = "$(property ProductCode)" ] ||
        fail "the $scope installer's product code is not $(property ProductCode)"
    [ "$(property ProductVersion)" = "$VERSION" ] ||
        fail "$(basename "$msi") is version $(property ProductVersion)"
    # The scope the manifest promises is the MSI's: per user without elevation (the summary's
    # word count has bit 8), per machine with it.
    words=$(msiinfo suminfo "$msi" | awk '$1 == "Source:" { print $2 }')
    scope_seen="machine"
    [ $((words & 8)) -ne 0 ] && [ "$(property ALLUSERS)" = 2 ] &&
        [ "$(property MSIINSTALLPERUSER)" = 1 ] && scope_seen="user"
    [ "$scope_seen" = "$scope" ] || fail "the $scope installer names $(basename "$msi"), which" \
        "installs per $scope_seen (word count $words, ALLUSERS $(property ALLUSERS))"
done
echo "the manifest's three files in winget-pkgs' layout, with the fields each requires; both" \
    "installers' SHA-256, product code, version and scope are those of the MSIs"
