#!/usr/bin/env python3
"""Measures programs as a player starts them in a terminal, each in its own
pseudo-terminal (TERM=xterm-256color, 80 x 24): the time from exec to a text
of the first screen, resident memory, processor time while idle, and what a
program does when its keyboard is gone. Used by bench/measure_startup.sh
(the game alone, as text) and bench/run_all.sh (the game and its peers, as
JSON).

  pty_measure.py report BINARY RUNS
  pty_measure.py json BINARY RUNS COMMANDS IDLE_SECONDS [PEER NEEDLE]...
"""
import atexit, fcntl, json, os, pty, select, shutil, signal, struct, sys, tempfile, termios, time

TICK = os.sysconf("SC_CLK_TCK")
TITLE = b"Press space bar to continue"
STATE = tempfile.mkdtemp(prefix="darkzone-bench-")  # home and saves of every program run
atexit.register(shutil.rmtree, STATE, True)


def environment():
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", DARKZONE_SEED="1",
               XDG_STATE_HOME=STATE, HOME=STATE)
    env.pop("LINES", None)
    env.pop("COLUMNS", None)
    return env


def start(argv, stdin_null=False, ignore_hangup=False):
    """Fork `argv` on a new pseudo-terminal; returns (pid, master fd, t0),
    t0 the moment of the exec (the child's monotonic clock, which is ours)."""
    env = environment()
    path = os.path.abspath(argv[0])
    rd, wr = os.pipe()
    pid, fd = pty.fork()
    if pid == 0:
        os.close(rd)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        if ignore_hangup:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        if stdin_null:
            null = os.open("/dev/null", os.O_RDONLY)
            os.dup2(null, 0)
        os.chdir(STATE)
        try:
            os.write(wr, struct.pack("d", time.perf_counter()))
            os.close(wr)
            os.execve(path, argv, env)
        finally:
            os._exit(127)
    os.close(wr)
    stamp = os.read(rd, 8)
    os.close(rd)
    t0 = struct.unpack("d", stamp)[0] if len(stamp) == 8 else time.perf_counter()
    return pid, fd, t0


def read_until(fd, needle, timeout=10.0):
    out, end = b"", time.time() + timeout
    while needle not in out[-65536 - len(needle):] and time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
    return needle in out, out


def drain(fd, seconds):
    """Read and count what arrives for `seconds`."""
    count, end = 0, time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], max(0.0, min(0.2, end - time.time())))
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                time.sleep(max(0.0, end - time.time()))
                break
            if not chunk:
                break
            count += len(chunk)
    return count


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError):
        return None


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def pss_kib(pid):
    """Proportional memory: shared library pages divided among their users."""
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    return -1


def idle(pid, fd, seconds):
    """Processor seconds used and bytes written while nobody types."""
    before = cpu_ticks(pid)
    written = drain(fd, seconds)
    return (cpu_ticks(pid) - before) / TICK, written


def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    for _ in range(100):
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.01)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    try:
        os.close(fd)
    except OSError:
        pass


def startup(argv, needle, runs):
    """Exec to `needle` on screen, `runs` times; then the resident memory of
    one more run once its first screen has settled."""
    times = []
    for _ in range(runs):
        pid, fd, t0 = start(argv)
        ok, _ = read_until(fd, needle)
        times.append((time.perf_counter() - t0) * 1000)
        stop(pid, fd)
        if not ok:
            return None
    times.sort()
    pid, fd, _ = start(argv)
    read_until(fd, needle)
    drain(fd, 0.3)
    rss, pss = (rss_kib(pid), pss_kib(pid)) if alive(pid) else (-1, -1)
    stop(pid, fd)
    return {"median_ms": times[len(times) // 2], "best_ms": times[0], "worst_ms": times[-1],
            "rss_kib": rss, "pss_kib": pss}


def keyboard_gone(argv, needle, seconds):
    """CPU and output of a program whose keyboard is gone: (a) standard input
    from /dev/null, the screen still a terminal; (b) the terminal closed
    under nohup once the first screen is up."""
    out = {}
    pid, fd, _ = start(argv, stdin_null=True)
    drain(fd, 0.5)
    before = cpu_ticks(pid)
    running = alive(pid)
    written = drain(fd, seconds)
    after = cpu_ticks(pid)
    out["null_running"] = running and alive(pid)
    out["null_cpu_pct"] = 100.0 * ((after or 0) - (before or 0)) / TICK / seconds if running else 0.0
    out["null_bytes_per_s"] = written / seconds if running else 0.0
    stop(pid, fd)

    pid, fd, _ = start(argv, ignore_hangup=True)
    read_until(fd, needle, 5)
    os.close(fd)
    time.sleep(0.5)
    before = cpu_ticks(pid)
    running = alive(pid)
    time.sleep(seconds)
    after = cpu_ticks(pid)
    out["closed_running"] = running and alive(pid)
    out["closed_cpu_pct"] = 100.0 * ((after or 0) - (before or 0)) / TICK / seconds if running else 0.0
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    return out


def to_prompt(binary):
    """Start the game and play to its first COMMAND: prompt."""
    pid, fd, _ = start([binary])
    read_until(fd, TITLE)
    os.write(fd, b" ")
    ok, _ = read_until(fd, b"ENTER 2", 5)
    at_prompt = False
    if ok:
        for answer in (b"2\r", b"SECRET\r", b"N\r"):
            time.sleep(0.2)
            os.write(fd, answer)
        at_prompt, _ = read_until(fd, b"COMMAND:", 10)
    return pid, fd, at_prompt


def type_commands(pid, fd, count):
    """Type `count` commands (1, 14, 15, 98 and an invalid 97 in turn) as
    fast as the game takes them, reading its screen all along."""
    mix = b"1\r14\r15\r98\r97\r"
    pending = mix * (count // 5)
    t0 = time.perf_counter()
    os.set_blocking(fd, False)
    while pending:
        r, w, _ = select.select([fd], [fd], [], 1.0)
        if r:
            try:
                os.read(fd, 1 << 20)
            except BlockingIOError:
                pass
        if w:
            try:
                n = os.write(fd, pending[:4096])
                pending = pending[n:]
            except BlockingIOError:
                pass
    os.set_blocking(fd, True)
    # The last commands are done once the screen stops changing.
    while drain(fd, 0.5):
        pass
    return time.perf_counter() - t0


def game_report(binary, runs, idle_s, commands=0):
    res = {"startup": startup([binary], TITLE, runs)}
    pid, fd, _ = start([binary])
    read_until(fd, TITLE)
    drain(fd, 0.3)
    res["rss_title_kib"] = rss_kib(pid)
    res["idle_title_s"], res["idle_title_bytes"] = idle(pid, fd, idle_s)
    stop(pid, fd)
    pid, fd, at_prompt = to_prompt(binary)
    res["at_prompt"] = at_prompt
    if at_prompt:
        drain(fd, 0.5)
        res["rss_prompt_kib"] = rss_kib(pid)
        res["pss_prompt_kib"] = pss_kib(pid)
        res["idle_prompt_s"], res["idle_prompt_bytes"] = idle(pid, fd, idle_s)
        if commands:
            res["commands"] = commands
            before = cpu_ticks(pid)
            res["commands_s"] = type_commands(pid, fd, commands)
            res["commands_cpu_s"] = (cpu_ticks(pid) - before) / TICK
            res["rss_after_commands_kib"] = rss_kib(pid)
            res["pss_after_commands_kib"] = pss_kib(pid)
            res["alive_after_commands"] = alive(pid)
    stop(pid, fd)
    return res


def main():
    mode = sys.argv[1]
    if mode == "report":
        binary, runs = sys.argv[2], int(sys.argv[3])
        r = game_report(binary, runs, 10.0)
        s = r["startup"]
        if s is None:
            sys.exit("the title never appeared")
        print(f"exec to title on screen: median {s['median_ms']:.2f} ms, best {s['best_ms']:.2f} ms, "
              f"worst {s['worst_ms']:.2f} ms ({runs} runs)")
        print(f"resident memory at the title: {r['rss_title_kib']} KiB")
        print(f"CPU in 10 s idle at the title: {r['idle_title_s']:.2f} s")
        if r["at_prompt"]:
            print(f"resident memory at the COMMAND: prompt: {r['rss_prompt_kib']} KiB")
            print(f"CPU in 10 s idle at the COMMAND: prompt: {r['idle_prompt_s']:.2f} s")
        else:
            print("the COMMAND: prompt was not reached")
        return
    binary, runs, commands, idle = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
    peers = list(zip(sys.argv[6::2], sys.argv[7::2]))
    out = {"floor": startup(["/bin/echo", "READY"], b"READY", runs)}
    out["game"] = game_report(binary, runs, idle, commands)
    out["game"]["gone"] = keyboard_gone([binary], TITLE, 3.0)
    out["peers"] = {}
    for path, needle in peers:
        p = {"startup": startup([path], needle.encode(), runs)}
        p["gone"] = keyboard_gone([path], needle.encode(), 3.0)
        out["peers"][os.path.basename(path)] = p
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
