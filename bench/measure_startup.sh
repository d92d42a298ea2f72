#!/usr/bin/env bash
# Measures the game as a player starts it in a terminal: the time from exec to
# the title on screen, the processor time used in 10 s idle at the title and
# at the COMMAND: prompt, and the resident memory at the prompt. Runs the
# built binary in its own pseudo-terminal (TERM=xterm-256color, 80 x 24).
# Not part of CI.  Usage: bench/measure_startup.sh [path/to/darkzone] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/darkzone}"
runs="${2:-20}"
[ -x "$binary" ] || { echo "no game binary at $binary (build it first)" >&2; exit 1; }

python3 - "$binary" "$runs" <<'PY'
import os, pty, select, signal, struct, sys, time, fcntl, termios, tempfile

binary, runs = sys.argv[1], int(sys.argv[2])
tick = os.sysconf("SC_CLK_TCK")

def start():
    state = tempfile.mkdtemp(prefix="darkzone-bench-")
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", DARKZONE_SEED="1",
               XDG_STATE_HOME=state)
    env.pop("LINES", None); env.pop("COLUMNS", None)
    t0 = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    return pid, fd, t0

def read_until(fd, needle, timeout=10.0):
    out, end = b"", time.time() + timeout
    while needle not in out and time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                out += os.read(fd, 65536)
            except OSError:
                break
    return needle in out, out

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])

def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1

def idle_cpu(pid, fd, seconds=10.0):
    before, end = cpu_ticks(pid), time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.2)
        if r:
            try: os.read(fd, 65536)
            except OSError: break
    return (cpu_ticks(pid) - before) / tick

def stop(pid, fd):
    try: os.kill(pid, signal.SIGTERM)
    except ProcessLookupError: pass
    try: os.waitpid(pid, 0)
    except ChildProcessError: pass
    os.close(fd)

title = b"Press space bar to continue"
times = []
for _ in range(runs):
    pid, fd, t0 = start()
    ok, _ = read_until(fd, title)
    times.append((time.perf_counter() - t0) * 1000)
    stop(pid, fd)
    if not ok:
        sys.exit("the title never appeared")
times.sort()
print(f"exec to title on screen: median {times[len(times)//2]:.2f} ms, "
      f"best {times[0]:.2f} ms, worst {times[-1]:.2f} ms ({runs} runs)")

pid, fd, _ = start()
read_until(fd, title)
print(f"resident memory at the title: {rss_kib(pid)} KiB")
print(f"CPU in 10 s idle at the title: {idle_cpu(pid, fd):.2f} s")
os.write(fd, b" ")
ok, _ = read_until(fd, b"ENTER 2", 5)
at_prompt = False
if ok:
    for answer in (b"2\r", b"SECRET\r", b"N\r"):
        time.sleep(0.2)
        os.write(fd, answer)
    at_prompt, _ = read_until(fd, b"COMMAND:", 10)
if at_prompt:
    time.sleep(0.5)
    print(f"resident memory at the COMMAND: prompt: {rss_kib(pid)} KiB")
    print(f"CPU in 10 s idle at the COMMAND: prompt: {idle_cpu(pid, fd):.2f} s")
else:
    print("the COMMAND: prompt was not reached (the start of a game is not built yet)")
stop(pid, fd)
PY
