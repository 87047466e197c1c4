#!/usr/bin/env bash
# tessary serve from the outside: curl and raw sockets against the sanitizer build's program on a
# fixture folder. Usage: serve_end_to_end.sh TESSARY SOURCE_DIR. Skips (status 77) without curl.
set -u
tessary=$1
source_dir=$2
fixtures=$source_dir/tests/fixtures
probe=$source_dir/tests/cli/serve_probe.py
if ! command -v curl >/dev/null; then
    echo "SKIP: curl is not installed"
    exit 77
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$source_dir/tests/cli/serve_checks.sh"

share=$work/share
mkdir -p "$share/Sub Folder" "$share/.cache" "$work/outside"
printf 0123456789 >"$share/ten.bin"
printf hidden >"$share/.hidden"
printf secret >"$work/outside/secret.txt"
ln -s "$work/outside" "$share/out"
head -c 1048576 /dev/urandom >"$share/mebibyte.bin"
office=(cli/values.xls cli/values-protected.xls ooxml/lo.xlsx ooxml/lo.docx ooxml/lo.pptx)
for f in "${office[@]}"; do cp "$fixtures/$f" "$share/Sub Folder/"; done

# Starts a server; sets $url and $server_pid.
start_server() {
    local out=$work/out.$#.$RANDOM
    # A small quarantine: the sanitizer otherwise keeps 256 MB of freed blocks, which would read
    # as growth in the memory check.
    # --foreground: a signal handed on by timeout is followed by a SIGCONT, which, arriving while
    # the leak checker stops the exiting server's threads, cancels their stop and leaves both
    # waiting for ever.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4 timeout --foreground 300 "$tessary" serve "$share" --port 0 "$@" >"$out" 2>>"$work/stderr" &
    server_pid=$!
    pids+=("$server_pid")
    for _ in $(seq 100); do
        url=$(head -n 1 "$out" 2>/dev/null)
        [ -n "$url" ] && return 0
        sleep 0.1
    done
    echo "FAIL the server printed no address"
    exit 1
}

start_server
port=${url##*:}
port=${port%/}
code() { curl -s -o /dev/null -w '%{http_code}' "$@"; }

check "address" "http://127.0.0.1:" "${url%:*}:"
check "GET whole" "0123456789" "$(curl -s "${url}ten.bin")"
check "range 2-5" "2345" "$(curl -s -r 2-5 "${url}ten.bin")"
check "range 2-5 status" "206" "$(code -r 2-5 "${url}ten.bin")"
check "range -3" "789" "$(curl -s -r -3 "${url}ten.bin")"
check "range 4-" "456789" "$(curl -s -r 4- "${url}ten.bin")"
check "range 0- status" "200" "$(code -r 0- "${url}ten.bin")"
check "range past the end" "416" "$(code -r 20- "${url}ten.bin")"
check "HEAD" "200 10" "$(curl -s -I -w '%{http_code}' -o "$work/head" "${url}ten.bin") $(grep -i '^content-length' "$work/head" | tr -dc 0-9)"
check "404" "404" "$(code "${url}missing.txt")"
check "OPTIONS" "DAV: 1,2" "$(curl -s -i -X OPTIONS "$url" | grep -i '^DAV:' | tr -d '\r')"
check "folder without /" "301 /Sub%20Folder/" "$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' "${url}Sub%20Folder" | sed "s|$url|/|")"

curl -s "$url" >"$work/page.html"
if command -v xmllint >/dev/null; then
    check "page reads as HTML" "0" "$(xmllint --html --noout "$work/page.html" 2>/dev/null; echo $?)"
    check "page links" ".cache/ Sub%20Folder/ mebibyte.bin ten.bin" \
        "$(xmllint --html --xpath '//a/@href' "$work/page.html" 2>/dev/null | grep -o '"[^"]*"' | tr -d '"' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
else
    echo "skip page checks: xmllint is not installed"
fi
check "hidden file left out" "0" "$(grep -c '\.hidden' "$work/page.html")"

for f in "${office[@]}"; do
    name=$(basename "$f")
    got=$(curl -s "${url}Sub%20Folder/$name" | sha256sum | cut -d' ' -f1)
    check "download $name" "$(sha256sum <"$fixtures/$f" | cut -d' ' -f1)" "$got"
done

# Names that would leave the folder.
check "/../" "400" "$(code --path-as-is "${url}../outside/secret.txt")"
check "/%2e%2e/" "400" "$(code --path-as-is "${url}%2e%2e/outside/secret.txt")"
check "link out" "403" "$(code "${url}out/secret.txt")"
check "link out listed" "403" "$(code "${url}out/")"
check "70 KiB header" "HTTP/1.1 431 Request Header Fields Too Large" "$(python3 "$probe" big-header "$port")"

# One byte a second (the header block must be whole within 60 s) is checked by
# serve_webdav_clients.sh, beside litmus's own long wait, so that the two waits overlap.

# Memory while serving: idle connections, downloads beside them, and twice that again. One address
# holds at most 64 connections, so this one holds 60 and has room for the downloads.
# The server is timeout's child.
tessary_pid=$(pgrep -P "$server_pid")
hwm() { grep VmHWM "/proc/$tessary_pid/status" | tr -dc 0-9; }
idle_result=$(python3 "$probe" idle "$port" 60 $(for _ in $(seq 20); do echo /mebibyte.bin; done) | sort | uniq -c | tr -s ' ' | tr '\n' ';')
check "GETs beside 60 idle connections" " 20 HTTP/1.1 200 OK; 1 idle 60;" "$idle_result"
# 500 from one address: 64 are kept, the rest and a GET beside them closed unanswered.
check "one address holds 64 connections of 500" " 1 ; 1 idle 64;" \
    "$(python3 "$probe" idle "$port" 500 /ten.bin | sort | uniq -c | tr -s ' ' | tr '\n' ';')"
for _ in $(seq 20); do curl -s "${url}mebibyte.bin" -o /dev/null; done
first_hwm=$(hwm)
for _ in 1 2 3; do
    python3 "$probe" idle "$port" 60 $(for _ in $(seq 20); do echo /mebibyte.bin; done) >/dev/null
    for _ in $(seq 40); do curl -s "${url}mebibyte.bin" -o /dev/null; done
done
last_hwm=$(hwm)
echo "VmHWM ${first_hwm} kB after the first round, ${last_hwm} kB after three more"
check "memory stays flat" "yes" "$([ $((last_hwm - first_hwm)) -lt 16384 ] && echo yes || echo "grew $((last_hwm - first_hwm)) kB")"

# Digest sign-in on a second server.
printf 's3cret\n' >"$work/password"
first_url=$url
start_server --user anna --password-file "$work/password"
check "no credentials" "401" "$(code "${url}ten.bin")"
check "right password" "0123456789" "$(curl -s --digest -u anna:s3cret "${url}ten.bin")"
check "wrong password" "401" "$(code --digest -u anna:wrong "${url}ten.bin")"
printf 'new' >"$work/upload.txt"
check "PUT challenged" "401" "$(code -H 'Expect:' -T "$work/upload.txt" "${url}ten.bin")"
check "PUT with a wrong password" "401" "$(code -H 'Expect:' --digest -u anna:wrong -T "$work/upload.txt" "${url}ten.bin")"
check "file kept" "0123456789" "$(cat "$share/ten.bin")"

# SIGTERM ends the server with status 0.
kill -TERM "$server_pid"
wait "$server_pid"
check "SIGTERM exit status" "0" "$?"
url=$first_url
check "the first server still serves" "0123456789" "$(curl -s "${url}ten.bin")"

if [ -s "$work/stderr" ] && grep -q 'ERROR: \(Address\|Leak\|Undefined\)Sanitizer\|runtime error' "$work/stderr"; then
    echo "FAIL sanitizer reports:"
    cat "$work/stderr"
    failures=$((failures + 1))
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
