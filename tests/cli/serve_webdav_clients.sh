#!/usr/bin/env bash
# tessary serve against real WebDAV clients: litmus's suites compared test by test with
# tests/webdav/litmus-expected.txt, cadaver's commands, and curl with every method, on an empty
# folder. Bodies come back byte-identical; bad input is refused; memory stays flat.
# Usage: serve_webdav_clients.sh TESSARY SOURCE_DIR. Skips (status 77) without curl; litmus and
# cadaver are each skipped with a message when absent.
#
# What only waits runs beside the rest, on a second server of its own (so that it shares no files
# and no memory figure with the checks): litmus's http suite, whose "100 Continue" test waits 30 s
# for an answer that never comes, a client sending one byte a second until the server cuts it off
# after 60 s, and the bad input, which makes 20,000 requests.
#
# litmus-expected.txt is litmus 0.13's outcome of every test ("suite test outcome"), recorded
# from this script and checked against what the server is meant to do: COPY is refused, locks are
# advisory and never expire, PROPPATCH stores nothing, and "100 Continue" is never sent.
set -u
tessary=$1
source_dir=$2
fixtures=$source_dir/tests/fixtures
expected_litmus=$source_dir/tests/webdav/litmus-expected.txt
if ! command -v curl >/dev/null; then
    echo "SKIP: curl is not installed"
    exit 77
fi

work=$(mktemp -d)
server_pids=()
helper_pids=()
cleanup() {
    for pid in "${helper_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${server_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$source_dir/tests/cli/serve_checks.sh"

# Starts a server on an empty folder; sets $url, $port and $server_pid. Its output goes to
# $work/NAME.out and NAME.stderr, its folder is $work/NAME.
start_server() {
    local name=$1
    mkdir -p "$work/$name"
    # --foreground: a signal handed on by timeout is followed by a SIGCONT, which, arriving while
    # the leak checker stops the exiting server's threads, cancels their stop and leaves both
    # waiting for ever.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4 timeout --foreground 600 "$tessary" serve "$work/$name" --port 0 >"$work/$name.out" 2>"$work/$name.stderr" &
    server_pid=$!
    server_pids+=("$server_pid")
    url=
    for _ in $(seq 100); do
        url=$(head -n 1 "$work/$name.out" 2>/dev/null)
        [ -n "$url" ] && break
        sleep 0.1
    done
    [ -n "$url" ] || { echo "FAIL the server printed no address"; exit 1; }
    port=${url##*:}
    port=${port%/}
}

start_server side
side_url=$url
side_port=$port
side_pid=$server_pid
start_server share
share=$work/share
tessary_pid=$(pgrep -P "$server_pid")
hwm() { grep VmHWM "/proc/$tessary_pid/status" | tr -dc 0-9; }
code() { curl -s -o /dev/null -w '%{http_code}' "$@"; }
sha() { sha256sum "$1" | cut -d' ' -f1; }

# --- beside the rest, on the second server: one byte a second, and the bad input.
python3 "$source_dir/tests/cli/serve_probe.py" trickle "$side_port" >"$work/trickle" &
trickle_pid=$!
helper_pids+=("$trickle_pid")
printf 'keep me' >"$work/side/old.txt"
python3 - "$side_port" >"$work/bad.out" <<'PY' &
import socket, sys, time
port = int(sys.argv[1])
def exchange(data, read=True):
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(data)
    answer = b""
    if read:
        s.settimeout(30)
        while b"\r\n\r\n" not in answer:
            chunk = s.recv(65536)
            if not chunk: break
            answer += chunk
    s.close()
    return answer.split(b"\r\n", 1)[0].decode()
def propfind(body):
    return exchange(b"PROPFIND / HTTP/1.1\r\nDepth: 0\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
laughs = b'<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "aaaaaaaaaa">' + b"".join(
    b'<!ENTITY %c "%s">' % (98 + i, b"&%c;" % (97 + i) * 10) for i in range(9)) + b']><propfind xmlns="DAV:"><prop>&j;</prop></propfind>'
print("laughs", propfind(laughs))
print("deep", propfind(b"<a>" * 100000))
# The server answers as soon as it has read the length, and closes: the body may meet a closed
# connection, so it follows the answer.
s = socket.create_connection(("127.0.0.1", port))
s.sendall(b"PROPFIND / HTTP/1.1\r\nDepth: 0\r\nContent-Length: %d\r\n\r\n" % (2 << 20))
s.settimeout(30)
print("large", s.recv(65536).split(b"\r\n", 1)[0].decode())
try:
    s.sendall(b" " * (2 << 20))
except OSError:
    pass
s.close()
# A PUT cut off midway.
s = socket.create_connection(("127.0.0.1", port))
s.sendall(b"PUT /old.txt HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n" + b"n" * 500000)
time.sleep(0.5)
s.close()
# 20,000 LOCKs on one connection.
s = socket.create_connection(("127.0.0.1", port))
body = b'<?xml version="1.0"?><D:lockinfo xmlns:D="DAV:"><D:lockscope><D:exclusive/></D:lockscope><D:locktype><D:write/></D:locktype></D:lockinfo>'
request = b"LOCK /old.txt HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: %d\r\n\r\n" % len(body) + body
granted = 0
f = s.makefile("rb")
for _ in range(20000):
    s.sendall(request)
    status = f.readline()
    length = 0
    while True:
        line = f.readline()
        if line in (b"\r\n", b""): break
        if line.lower().startswith(b"content-length:"): length = int(line.split(b":")[1])
    f.read(length)
    granted += status.startswith(b"HTTP/1.1 201")
s.close()
print("locks", granted)
PY
bad_pid=$!
helper_pids+=("$bad_pid")

# --- litmus: every test's outcome as recorded. The http suite runs on the second server, beside
# everything that follows, and the outcomes are compared once it is done.
have_litmus=
if command -v litmus >/dev/null; then
    have_litmus=yes
    mkdir -p "$work/litmus" "$work/litmus-http"
    (cd "$work/litmus-http" && TESTS="http" timeout 300 litmus --keep-going "$side_url" >"$work/litmus-http/out" 2>&1) &
    litmus_http_pid=$!
    helper_pids+=("$litmus_http_pid")
    (cd "$work/litmus" && TESTS="basic copymove props locks" timeout 300 litmus --keep-going "$url" >"$work/litmus/out" 2>&1)
    rm -rf "$share"/* "$share"/.[!.]* 2>/dev/null
else
    echo "skip litmus: it is not installed"
fi

# --- curl: every method.
head -c 5000000 /dev/urandom >"$work/five.bin"
head -c 52428800 /dev/urandom >"$work/fifty.bin"
check "PUT new" "201" "$(code -H 'Expect:' -T "$work/five.bin" "${url}five.bin")"
check "PUT over" "200" "$(code -H 'Expect:' -T "$work/five.bin" "${url}five.bin")"
check "PUT chunked" "201" "$(head -c 300000 "$work/five.bin" | code -H 'Expect:' -T - "${url}chunked.bin")"
check "chunked body" "$(head -c 300000 "$work/five.bin" | sha256sum | cut -d' ' -f1)" "$(curl -s "${url}chunked.bin" | sha256sum | cut -d' ' -f1)"
check "MKCOL" "201" "$(code -X MKCOL "${url}Sub%20Folder/")"
check "MOVE absolute" "201" "$(code -X MOVE -H "Destination: ${url}Sub%20Folder/moved.bin" "${url}chunked.bin")"
check "moved" "yes" "$([ -f "$share/Sub Folder/moved.bin" ] && [ ! -e "$share/chunked.bin" ] && echo yes)"
check "COPY" "405" "$(code -X COPY -H "Destination: ${url}copy.bin" "${url}five.bin")"
for depth in 0 1 infinity; do
    curl -s -X PROPFIND -H "Depth: $depth" "$url" -o "$work/propfind.$depth"
    if command -v xmllint >/dev/null; then
        check "PROPFIND Depth $depth reads as XML" "0" "$(xmllint --noout "$work/propfind.$depth" >/dev/null 2>&1; echo $?)"
    fi
done
check "PROPFIND Depth 0 is the root alone" "1" "$(grep -c '<D:response>' "$work/propfind.0")"
check "PROPFIND Depth infinity lists one level" "$(grep -c '<D:response>' "$work/propfind.1")" "$(grep -c '<D:response>' "$work/propfind.infinity")"
check "DELETE" "207" "$(code -X DELETE "${url}Sub%20Folder/")"
check "DELETE /" "403" "$(code -X DELETE "$url")"
check "MOVE /" "403" "$(code -X MOVE -H "Destination: ${url}x/" "$url")"

# Transfer notices of the 5 MB upload arrive with the server's drain, four times a second: waited
# for, up to six seconds. Each change is a line in words with the file's path in the share.
transfer_notices() {
    grep -q '^upload started /five.bin (5000000 bytes)$' "$work/share.stderr" &&
        grep -q '^upload finished /five.bin$' "$work/share.stderr" && grep -q '^deleted /Sub Folder/$' "$work/share.stderr"
}
for _ in $(seq 60); do transfer_notices && break; sleep 0.1; done
check "transfer notices" "yes" "$(transfer_notices && echo yes)"

# --- the fixtures and 50 MB by PUT and by the form, byte-identical on the way back.
files=(cli/values.xls ooxml/lo.xlsx ooxml/lo.docx ooxml/lo.pptx)
for f in "${files[@]}"; do
    name=$(basename "$f")
    curl -s -H 'Expect:' -T "$fixtures/$f" "${url}put-$name" -o /dev/null
    curl -s -F "file=@$fixtures/$f;filename=form-$name" "$url" -o /dev/null
    check "PUT $name" "$(sha "$fixtures/$f")" "$(curl -s "${url}put-$name" | sha256sum | cut -d' ' -f1)"
    check "form $name" "$(sha "$fixtures/$f")" "$(curl -s "${url}form-$name" | sha256sum | cut -d' ' -f1)"
done
curl -s -H 'Expect:' -T "$work/fifty.bin" "${url}fifty.bin" -o /dev/null
first_hwm=$(hwm)
check "PUT 50 MB" "$(sha "$work/fifty.bin")" "$(curl -s "${url}fifty.bin" | sha256sum | cut -d' ' -f1)"
curl -s -H 'Expect:' -F "file=@$work/fifty.bin;filename=form-fifty.bin" "$url" -o /dev/null
check "form 50 MB" "$(sha "$work/fifty.bin")" "$(curl -s "${url}form-fifty.bin" | sha256sum | cut -d' ' -f1)"
curl -s -H 'Expect:' -T "$work/fifty.bin" "${url}fifty.bin" -o /dev/null
curl -s -H 'Expect:' -F "file=@$work/fifty.bin;filename=form-fifty.bin" "$url" -o /dev/null
last_hwm=$(hwm)
echo "VmHWM ${first_hwm} kB after one 50 MB upload, ${last_hwm} kB after three more"
check "memory stays flat over uploads" "yes" "$([ $((last_hwm - first_hwm)) -lt 16384 ] && echo yes || echo "grew $((last_hwm - first_hwm)) kB")"

# --- cadaver: its commands on standard input.
if command -v cadaver >/dev/null; then
    printf 'cadaver text\n' >"$work/small.txt"
    (cd "$work" && timeout 120 cadaver "$url" >"$work/cadaver.out" 2>&1 <<CMDS
mkcol cdir
cd cdir
put small.txt
put fifty.bin
ls
move small.txt renamed.txt
get renamed.txt got.txt
get fifty.bin got-fifty.bin
copy renamed.txt copied.txt
delete renamed.txt
cd ..
ls
quit
CMDS
    )
    check "cadaver put and get" "cadaver text" "$(cat "$work/got.txt" 2>/dev/null)"
    check "cadaver 50 MB" "$(sha "$work/fifty.bin")" "$(sha "$work/got-fifty.bin" 2>/dev/null)"
    check "cadaver copy refused" "yes" "$(grep -q '405' "$work/cadaver.out" && [ ! -e "$share/cdir/copied.txt" ] && echo yes)"
    check "cadaver delete" "yes" "$([ ! -e "$share/cdir/renamed.txt" ] && echo yes)"
    (cd "$work" && printf 'rmcol cdir\nquit\n' | timeout 60 cadaver "$url" >>"$work/cadaver.out" 2>&1)
    check "cadaver rmcol" "yes" "$([ ! -e "$share/cdir" ] && echo yes)"
else
    echo "skip cadaver: it is not installed"
fi

# --- bad input.
printf 'keep me' >"$share/old.txt"
check "traversal in the URI" "400" "$(code --path-as-is -H 'Expect:' -T "$work/small.txt" "${url}../escaped.txt")"
check "traversal in Destination" "403" "$(code -X MOVE -H "Destination: /../escaped.txt" "${url}old.txt")"
curl -s -F "file=@$work/small.txt;filename=../../escaped.txt" "$url" -o /dev/null
check "traversal in the form's filename" "yes" "$([ ! -e "$work/escaped.txt" ] && [ -f "$share/escaped.txt" ] && echo yes)"
wait "$bad_pid"
check "billion laughs" "laughs HTTP/1.1 400 Bad Request" "$(grep '^laughs' "$work/bad.out")"
check "100,000-deep nesting" "deep HTTP/1.1 400 Bad Request" "$(grep '^deep' "$work/bad.out")"
check "2 MiB PROPFIND" "large HTTP/1.1 413 Payload Too Large" "$(grep '^large' "$work/bad.out")"
check "20,000 LOCKs" "locks 20000" "$(grep '^locks' "$work/bad.out")"
# The cut-off PUT's connection closed before the LOCKs, which the server answered after handling
# that end.
check "a PUT cut off leaves the old file" "keep me" "$(cat "$work/side/old.txt")"
check "no hidden upload file stays" "0" "$(ls -A "$work/side" | grep -c '^\.tsr-upload-')"

# --- litmus's outcomes, the http suite's included.
if [ -n "$have_litmus" ]; then
    wait "$litmus_http_pid"
    cat "$work/litmus/out" "$work/litmus-http/out" >"$work/litmus/all"
    python3 - "$work/litmus/all" >"$work/litmus/outcomes" <<'PY'
import re, sys
suite = None
pending = None
for line in open(sys.argv[1], errors="replace"):
    line = line.rstrip("\n")
    m = re.match(r"-> running `(\w+)'", line)
    if m:
        suite = m.group(1)
        continue
    m = re.match(r"\s*\d+\.\s+(\w+)\.*\s*(.*)$", line)
    if m and suite:
        pending, rest = m.group(1), m.group(2)
    elif pending and re.match(r"\s*\.+\s*(.*)$", line):
        rest = re.match(r"\s*\.+\s*(.*)$", line).group(1)
    else:
        continue
    if rest.startswith("WARNING"):
        continue
    if rest.startswith("pass (with"):
        outcome = "pass-warning"
    elif rest.startswith("pass"):
        outcome = "pass"
    elif rest.startswith("SKIPPED"):
        outcome = "skipped"
    elif rest.startswith("FAIL"):
        outcome = "FAIL"
    else:
        continue
    print(suite, pending, outcome)
    pending = None
PY
    if diff -u "$expected_litmus" "$work/litmus/outcomes" >"$work/litmus/diff"; then
        echo "ok   litmus: $(grep -c ' pass' "$work/litmus/outcomes") of $(wc -l <"$work/litmus/outcomes") pass, as recorded"
    else
        echo "FAIL litmus outcomes differ from the record:"
        cat "$work/litmus/diff"
        failures=$((failures + 1))
    fi
fi

wait "$trickle_pid"
trickle=$(cat "$work/trickle")
check "one byte a second is cut off" "yes" "$([ "$trickle" != open ] && [ "$trickle" -le 65 ] && echo yes || echo "$trickle")"

for pid in "${server_pids[@]}"; do
    kill -TERM "$pid"
    wait "$pid"
    check "SIGTERM exit status" "0" "$?"
done
server_pids=()
for log in "$work/share.stderr" "$work/side.stderr"; do
    if grep -q 'ERROR: \(Address\|Leak\|Undefined\)Sanitizer\|runtime error' "$log"; then
        echo "FAIL sanitizer reports:"
        grep -A30 'Sanitizer\|runtime error' "$log" | head -60
        failures=$((failures + 1))
    fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
