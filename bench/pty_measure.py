#!/usr/bin/env python3
"""Measures programs as a player starts them in a terminal, each in its own
pseudo-terminal (TERM=xterm-256color, 80 x 24, a private XDG_STATE_HOME and
HOME): the time from exec to a text of the first screen, resident memory and
its breakdown by mapping, processor time while idle, the time from a key to
the screen's answer, typed commands, and what a program does when its
keyboard is gone. Used by bench/measure_startup.sh (one game, as text) and
bench/run_all.sh (the game's builds and the peers, as JSON).

  pty_measure.py report BINARY RUNS
  pty_measure.py json --game NAME=BINARY... --peer BINARY=NEEDLE... [options]
"""
import argparse, atexit, fcntl, json, os, pty, select, shutil, signal, struct, sys, tempfile, termios, time

TICK = os.sysconf("SC_CLK_TCK")
TITLE = b"Press space bar to continue"
STATE = tempfile.mkdtemp(prefix="darkzone-bench-")  # home and saves of every program run
atexit.register(shutil.rmtree, STATE, True)
# The command mix typed at the prompt: 1, 14, 15, 98 and the invalid 97.
MIX = b"1\r14\r15\r98\r97\r"


def environment(saving=True):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", DARKZONE_SEED="1",
               XDG_STATE_HOME=STATE, HOME=STATE)
    if not saving:
        # Neither names a directory: the game plays on without saving.
        env.pop("XDG_STATE_HOME")
        env["HOME"] = "/dev/null"
    for name in ("LINES", "COLUMNS", "LC_ALL", "LC_CTYPE"):
        env.pop(name, None)
    return env


def start(argv, stdin_null=False, ignore_hangup=False, saving=True):
    """Fork `argv` on a new pseudo-terminal; returns (pid, master fd, t0),
    t0 the moment of the exec (the child's monotonic clock, which is ours)."""
    env = environment(saving)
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


def last_output(fd, quiet, first=None):
    """Read until nothing has come for `quiet` seconds (`first` seconds for
    the first bytes, when given); the moment the last bytes arrived, or None
    when nothing came."""
    last = None
    while select.select([fd], [], [], quiet if last or first is None else first)[0]:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
        last = time.perf_counter()
    return last


def proc_stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()


def cpu_ticks(pid):
    try:
        fields = proc_stat(pid)
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError):
        return None


def alive(pid):
    try:
        return proc_stat(pid)[0] not in ("Z", "X")
    except OSError:
        return False


def status_kib(pid, field):
    """VmRSS from /proc/PID/status, Pss from smaps_rollup."""
    name = "smaps_rollup" if field == "Pss:" else "status"
    with open(f"/proc/{pid}/{name}") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return -1


def rss_kib(pid):
    return status_kib(pid, "VmRSS:")


def pss_kib(pid):
    """Proportional memory: shared library pages divided among their users."""
    return status_kib(pid, "Pss:")


def mapping_label(path, program):
    if not path:
        return "anonymous"
    if path == program:
        return "the program"
    if "/locale/" in path:
        return "locale " + "/".join(path.split("/")[-2:])
    return os.path.basename(path) if path.startswith("/") else path


def smaps(pid, program):
    """Resident kB by what is mapped: each library, the program, the heap,
    the stack, locale files."""
    out, label = {}, None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                label = mapping_label(fields[5] if len(fields) > 5 else "", program)
            elif fields[0] == "Rss:" and int(fields[1]):
                out[label] = out.get(label, 0) + int(fields[1])
    return dict(sorted(out.items(), key=lambda kv: -kv[1]))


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


def stats(times):
    times = sorted(times)
    n = len(times)
    return {"median_ms": times[n // 2], "q1_ms": times[n // 4], "q3_ms": times[(3 * n) // 4],
            "best_ms": times[0], "worst_ms": times[-1], "runs": n}


def startups(programs, runs):
    """Exec to the first screen for every program, `runs` times each, taken
    in turn (one of each, then again) so that a change in the machine's load
    falls on all of them alike. `programs` maps a name to (argv, needle);
    a program whose first screen never shows maps to None."""
    times = {name: [] for name in programs}
    failed = set()
    for _ in range(runs):
        for name, (argv, needle) in programs.items():
            if name in failed:
                continue
            pid, fd, t0 = start(argv)
            ok, _ = read_until(fd, needle)
            times[name].append((time.perf_counter() - t0) * 1000)
            stop(pid, fd)
            if not ok:
                failed.add(name)
    return {name: (None if name in failed else stats(t)) for name, t in times.items()}


def first_screen_memory(argv, needle):
    """Resident memory once the first screen has settled."""
    pid, fd, _ = start(argv)
    read_until(fd, needle)
    drain(fd, 0.3)
    out = {"rss_kib": rss_kib(pid), "pss_kib": pss_kib(pid)} if alive(pid) else None
    stop(pid, fd)
    return out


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


def to_prompt(binary, saving=True):
    """Start the game and play to its first COMMAND: prompt."""
    pid, fd, _ = start([binary], saving=saving)
    read_until(fd, TITLE)
    os.write(fd, b" ")
    ok, _ = read_until(fd, b"ENTER 2", 5)
    at_prompt = False
    if ok:
        for answer in (b"2\r", b"SECRET\r", b"N\r"):
            time.sleep(0.2)
            os.write(fd, answer)
        at_prompt, _ = read_until(fd, b"COMMAND:", 10)
    if at_prompt:
        drain(fd, 0.5)
    return pid, fd, at_prompt


def idle(pid, fd, seconds):
    """Processor seconds used and bytes written while nobody types."""
    before = cpu_ticks(pid)
    written = drain(fd, seconds)
    return (cpu_ticks(pid) - before) / TICK, written


def percentiles(samples):
    s = sorted(samples)
    return {"median_ms": s[len(s) // 2], "p99_ms": s[min(len(s) - 1, (99 * len(s)) // 100)], "samples": len(s)}


def latency(binary, rounds, saving=True, quiet=0.02):
    """Keystroke to screen at the COMMAND: prompt: command 14 typed a key at
    a time, `rounds` times; for each key, the time from writing it to the
    last bytes of the screen's answer (the echo of a digit; for Enter, the
    position report and the next prompt, the save included when the game
    saves before it asks). `quiet` seconds without output end an answer,
    once it has begun."""
    pid, fd, ok = to_prompt(binary, saving)
    echo, enter = [], []
    if ok:
        for _ in range(rounds):
            for key, into in ((b"1", echo), (b"4", echo), (b"\r", enter)):
                t0 = time.perf_counter()
                os.write(fd, key)
                t1 = last_output(fd, quiet, first=1.0)
                if t1 is not None:
                    into.append((t1 - t0) * 1000)
    stop(pid, fd)
    if not echo or not enter:
        return None
    return {"echo": percentiles(echo), "enter": percentiles(enter)}


def type_commands(pid, fd, count, limit_s):
    """Type `count` commands of the mix as fast as the game takes them,
    reading its screen all along, for at most `limit_s` seconds. Returns the
    commands typed (whole ones) and the seconds until the game had done
    them all."""
    pending = MIX * (count // 5)
    typed = 0
    t0 = time.perf_counter()
    os.set_blocking(fd, False)
    while typed < len(pending) and time.perf_counter() - t0 < limit_s:
        r, w, _ = select.select([fd], [fd], [], 1.0)
        if r:
            try:
                os.read(fd, 1 << 20)
            except BlockingIOError:
                pass
        if w:
            try:
                typed += os.write(fd, pending[typed:typed + 4096])
            except BlockingIOError:
                pass
    os.set_blocking(fd, True)
    # The last commands are done once the screen stops changing.
    done = last_output(fd, 0.5) or time.perf_counter()
    return pending[:typed].count(b"\r"), done - t0


def commands(binary, count, limit_s):
    """The command mix typed `count` times in a game that saves as a
    player's does; resident memory before and after."""
    pid, fd, ok = to_prompt(binary)
    if not ok:
        stop(pid, fd)
        return None
    res = {"asked": count, "limit_s": limit_s, "rss_before_kib": rss_kib(pid)}
    before = cpu_ticks(pid)
    res["typed"], res["seconds"] = type_commands(pid, fd, count, limit_s)
    res["cpu_s"] = (cpu_ticks(pid) - before) / TICK
    res["rss_after_kib"] = rss_kib(pid)
    res["pss_after_kib"] = pss_kib(pid)
    res["alive_after"] = alive(pid)
    stop(pid, fd)
    return res


def game_report(binary, idle_s):
    """Memory at the title and at the prompt (with its breakdown), and the
    processor time while idle at each."""
    res = {}
    pid, fd, _ = start([binary])
    read_until(fd, TITLE)
    drain(fd, 0.3)
    res["rss_title_kib"] = rss_kib(pid)
    res["idle_title_s"], res["idle_title_bytes"] = idle(pid, fd, idle_s)
    stop(pid, fd)
    pid, fd, at_prompt = to_prompt(binary)
    res["at_prompt"] = at_prompt
    if at_prompt:
        res["rss_prompt_kib"] = rss_kib(pid)
        res["pss_prompt_kib"] = pss_kib(pid)
        res["smaps_prompt_kib"] = smaps(pid, os.path.realpath(binary))
        res["idle_prompt_s"], res["idle_prompt_bytes"] = idle(pid, fd, idle_s)
    stop(pid, fd)
    return res


def report(binary, runs):
    s = startups({"game": ([binary], TITLE)}, runs)["game"]
    if s is None:
        sys.exit("the title never appeared")
    r = game_report(binary, 10.0)
    print(f"exec to title on screen: median {s['median_ms']:.2f} ms, best {s['best_ms']:.2f} ms, "
          f"worst {s['worst_ms']:.2f} ms ({runs} runs)")
    print(f"resident memory at the title: {r['rss_title_kib']} KiB")
    print(f"CPU in 10 s idle at the title: {r['idle_title_s']:.2f} s")
    if not r["at_prompt"]:
        print("the COMMAND: prompt was not reached")
        return
    print(f"resident memory at the COMMAND: prompt: {r['rss_prompt_kib']} KiB")
    for label, kib in r["smaps_prompt_kib"].items():
        print(f"  {kib:6d} KiB  {label}")
    print(f"CPU in 10 s idle at the COMMAND: prompt: {r['idle_prompt_s']:.2f} s")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "report":
        report(sys.argv[2], int(sys.argv[3]))
        return
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["json"])
    p.add_argument("--game", action="append", default=[], help="NAME=BINARY, the first is the Debian build")
    p.add_argument("--peer", action="append", default=[], help="BINARY=NEEDLE")
    p.add_argument("--runs", type=int, default=51)
    p.add_argument("--idle", type=float, default=5.0)
    p.add_argument("--rounds", type=int, default=150)
    p.add_argument("--commands", type=int, default=1000000)
    p.add_argument("--command-limit", type=float, default=60.0)
    a = p.parse_args()
    games = dict(g.split("=", 1) for g in a.game)
    peers = dict(x.split("=", 1) for x in a.peer)

    programs = {"/bin/echo": (["/bin/echo", "READY"], b"READY")}
    programs.update({name: ([path], TITLE) for name, path in games.items()})
    programs.update({os.path.basename(path): ([path], needle.encode()) for path, needle in peers.items()})
    times = startups(programs, a.runs)
    out = {"floor": times["/bin/echo"], "games": {}, "peers": {}}
    for k, (name, path) in enumerate(games.items()):
        g = {"startup": times[name], **game_report(path, a.idle)}
        g["gone"] = keyboard_gone([path], TITLE, 3.0)
        g["latency"] = latency(path, a.rounds)
        if k == 0:
            g["latency_unsaved"] = latency(path, a.rounds, saving=False)
        out["games"][name] = g
    for path, needle in peers.items():
        name = os.path.basename(path)
        out["peers"][name] = {"startup": times[name], "memory": first_screen_memory([path], needle.encode()),
                              "gone": keyboard_gone([path], needle.encode(), 3.0)}
    # Last, since a game saving at every command leaves the disk busy for a
    # while after it: the typed commands in the first build.
    first = next(iter(games))
    out["games"][first]["commands"] = commands(games[first], a.commands, a.command_limit)
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
