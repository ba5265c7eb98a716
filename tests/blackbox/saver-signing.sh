#!/usr/bin/env bash
# Signing, with a throwaway CA and code-signing certificate made here: the installers' script
# signs the .scr, its installer step and both MSIs, given a PKCS#12 file or a certificate and
# key; each verifies against the CA, and the MSIs carry the signed .scr. One flipped byte
# fails verification. The signed .scr still runs /S, and its version resource reads as the
# unsigned one's. Without a certificate nothing is signed, said once; a wrong password fails.
set -u
INSTALLERS="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"
# shellcheck source=/dev/null
source "$INSTALLERS/installers.conf"
MAKE="$(dirname "$WXS")/make-installers.sh"
PASSWORD="throwaway-$$-$RANDOM"

# The CA, and a code-signing certificate it issued, with the key in a PKCS#12 file and as
# an encrypted PEM key; both under the same password.
cd "$WORK" || fail "no work folder"
cat >code.ext <<'CONF'
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
CONF
{
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
        -subj "/CN=Nivora Test CA" -addext "basicConstraints=critical,CA:true" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" &&
        openssl req -newkey rsa:2048 -nodes -keyout code.key -out code.csr \
            -subj "/CN=Nivora Test Code Signing" &&
        openssl x509 -req -in code.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
            -extfile code.ext -out code.pem &&
        openssl pkcs12 -export -inkey code.key -in code.pem -certfile ca.pem -out code.p12 \
            -passout "pass:$PASSWORD" &&
        openssl pkey -in code.key -aes256 -passout "pass:$PASSWORD" -out code-encrypted.key
} >openssl.log 2>&1 || fail "openssl could not make the certificates: $(tail -n 5 openssl.log)"

# The installers into OUT, with the environment given; their output in make.log.
make_installers() { # out env-assignments...
    local out="$1"
    shift
    printf "source '%s'\nOUT='%s'\n" "$INSTALLERS/installers.conf" "$out" >"$out.conf"
    env -u NIVORA_SIGN_PKCS12 -u NIVORA_SIGN_CERT -u NIVORA_SIGN_KEY -u NIVORA_SIGN_PASSWORD \
        -u NIVORA_SIGN_TIMESTAMP "$@" bash "$MAKE" "$out.conf" "$INSTALLERS/files/snowsaver.scr" \
        "$INSTALLERS/files/snowsaver-select.exe" >"$out.log" 2>&1
}

verifies() { # file
    osslsigncode verify -CAfile "$WORK/ca.pem" -in "$1" >"$WORK/verify.log" 2>&1
}

# The version resource's strings, as the system reads them (UTF-16).
version_strings() { # file
    strings -e l -n 3 "$1" | grep -A1 -E '^(FileVersion|ProductVersion|ProductName|CompanyName)$'
}

unsigned_msi="$WORK/unsigned/nivora-screensaver-$VERSION-user.msi"
mkdir -p unsigned
make_installers "$WORK/unsigned" || fail "unsigned: $(cat "$WORK/unsigned.log")"
[ "$(grep -c 'unsigned' "$WORK/unsigned.log")" = 1 ] ||
    fail "without a certificate the script should say 'unsigned' once: $(cat "$WORK/unsigned.log")"
! verifies "$unsigned_msi" || fail "an MSI made without a certificate verifies"

for way in pkcs12 cert-and-key; do
    mkdir -p "$way"
    if [ "$way" = pkcs12 ]; then
        make_installers "$WORK/$way" NIVORA_SIGN_PKCS12="$WORK/code.p12" \
            NIVORA_SIGN_PASSWORD="$PASSWORD"
    else
        make_installers "$WORK/$way" NIVORA_SIGN_CERT="$WORK/code.pem" \
            NIVORA_SIGN_KEY="$WORK/code-encrypted.key" NIVORA_SIGN_PASSWORD="$PASSWORD"
    fi || fail "signing with $way: $(cat "$WORK/$way.log")"
    ! grep -q "$PASSWORD" "$WORK/$way.log" || fail "signing with $way showed the password"
    ! grep -q unsigned "$WORK/$way.log" || fail "signing with $way said 'unsigned'"
    for file in files/snowsaver.scr files/snowsaver-select.exe \
        "nivora-screensaver-$VERSION-user.msi" "nivora-screensaver-$VERSION-machine.msi"; do
        verifies "$WORK/$way/$file" || fail "$file signed with $way: $(cat "$WORK/verify.log")"
    done
    # The .scr the per-user MSI carries is the signed one.
    mkdir -p "$WORK/$way/extracted"
    (cd "$WORK/$way/extracted" && msiextract "../nivora-screensaver-$VERSION-user.msi" >/dev/null) ||
        fail "msiextract could not read the MSI signed with $way"
    carried=$(find "$WORK/$way/extracted" -name snowsaver.scr | head -n 1)
    [ -n "$carried" ] && verifies "$carried" ||
        fail "the MSI signed with $way carries no signed .scr"
done
signed="$WORK/pkcs12/files/snowsaver.scr"
echo "signed with a PKCS#12 file and with a certificate and key: the .scr, the step and" \
    "both MSIs verify against the test CA, the MSIs carry the signed .scr"

# A wrong password fails, and does not show the password either.
mkdir -p wrong
! make_installers "$WORK/wrong" NIVORA_SIGN_PKCS12="$WORK/code.p12" \
    NIVORA_SIGN_PASSWORD="not-$PASSWORD" || fail "signing with a wrong password did not fail"
! grep -q "not-$PASSWORD" "$WORK/wrong.log" || fail "a failed signing showed the password"

# One byte flipped in the program's code.
cp "$signed" flipped.scr
offset=4200
byte=$(od -An -tu1 -j "$offset" -N1 flipped.scr | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 1)))" |
    dd of=flipped.scr bs=1 seek="$offset" conv=notrunc status=none
! verifies flipped.scr || fail "a .scr with a flipped byte verifies"

[ "$(version_strings "$signed")" = "$(version_strings "$SCR")" ] ||
    fail "the signed .scr's version strings differ: $(version_strings "$signed")"
[ -n "$(version_strings "$signed")" ] || fail "no version strings in the .scr"
expect_saver_runs_from "$(echo "Z:$signed" | tr / '\\')" "signed"
echo "a flipped byte fails verification; the signed .scr's version reads" \
    "$(version_strings "$signed" | tr '\n' ' ')"
