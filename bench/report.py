#!/usr/bin/env python3
"""Prints bench/run_all.sh's tables (Markdown) from the benchmark binary's
JSON and bench/pty_measure.py's JSON, with the targets each figure is held
to. The first game of the pty measurements is the Debian build, the second
the portable build.

  report.py BENCH_JSON PTY_JSON
"""
import json, sys

bench = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
pty = json.load(open(sys.argv[2]))
games, peers, floor = pty["games"], pty["peers"], pty["floor"]["median_ms"]
debian_name, portable_name = list(games)
debian, portable = games[debian_name], games[portable_name]


def met(ok):
    return "yes" if ok else "**no**"


def ms(x):
    return f"{x:.2f} ms"


def kib(k):
    return f"{k:,} KiB"


def rate(x):
    return f"{x:,.0f}"


def gone(g):
    def cell(running, cpu, bytes_per_s=None):
        if not running:
            return "ends"
        return f"{cpu:.0f} %" + (f", {bytes_per_s:,.0f} bytes/s" if bytes_per_s is not None else "")
    return (cell(g["null_running"], g["null_cpu_pct"], g["null_bytes_per_s"]),
            cell(g["closed_running"], g["closed_cpu_pct"]))


# The peers' own figures: the fastest start-up and the smallest memory are
# the marks the game's builds are held to.
timed = {n: p for n, p in peers.items() if p["startup"] and p["memory"]}
fastest = min(timed, key=lambda n: timed[n]["startup"]["median_ms"])
smallest = min(timed, key=lambda n: timed[n]["memory"]["rss_kib"])
fast_ms = timed[fastest]["startup"]["median_ms"]
small_kib = timed[smallest]["memory"]["rss_kib"]


def startup_ratio(s):
    """Whole exec-to-title time over the fastest peer's. (Above the
    pseudo-terminal's delay the fastest peers take a few hundredths of a
    millisecond, too little to divide by.)"""
    return s["median_ms"] / fast_ms


print(f"Start-up (exec to the first screen, median of {pty['floor']['runs']} starts taken in turn, "
      "first to third quartile in brackets) and resident memory (the game at its COMMAND: prompt, "
      "a peer at its first screen):")
print()
print("| program | start-up | above the pseudo-terminal's delay | ratio to the fastest peer "
      "| resident memory | ratio to the smallest peer | "
      "stdin from /dev/null | terminal closed (nohup) |")
print("|---|---|---|---|---|---|---|---|")
for name, g in games.items():
    s = g["startup"]
    mem = g["rss_prompt_kib"]
    a, b = gone(g["gone"])
    print(f"| darkzone, {name} | {ms(s['median_ms'])} ({s['q1_ms']:.2f}-{s['q3_ms']:.2f}) "
          f"| {ms(s['median_ms'] - floor)} | {startup_ratio(s):.2f} | {kib(mem)} "
          f"| {mem / small_kib:.2f} | {a} | {b} |")
for name, p in peers.items():
    s = p["startup"]
    if s is None or p["memory"] is None:
        print(f"| {name} | (first screen not seen) | | | | | | |")
        continue
    mem = p["memory"]["rss_kib"]
    a, b = gone(p["gone"])
    print(f"| {name} | {ms(s['median_ms'])} ({s['q1_ms']:.2f}-{s['q3_ms']:.2f}) "
          f"| {ms(s['median_ms'] - floor)} | {startup_ratio(s):.2f} | {kib(mem)} "
          f"| {mem / small_kib:.2f} | {a} | {b} |")
f = pty["floor"]
print(f"| `/bin/echo` (the pseudo-terminal's own delay) | {ms(f['median_ms'])} "
      f"({f['q1_ms']:.2f}-{f['q3_ms']:.2f}) | | | | | | |")
print()

mix = bench["BM_CommandMix/-1_median"]["items_per_second"]
mix_cv = bench["BM_CommandMix/-1_cv"]["items_per_second"]
p_whole, d_whole = startup_ratio(portable["startup"]), startup_ratio(debian["startup"])
fast_above = fast_ms - floor


def above(g):
    return f"{g['startup']['median_ms'] - floor:.2f} against {fast_above:.2f} ms above the delay"
idle_ok = all(g.get("idle_title_s") == 0 and g.get("idle_prompt_s") == 0
              and g.get("idle_title_bytes") == 0 and g.get("idle_prompt_bytes") == 0 for g in games.values())
redraw = {k: bench[f"BM_RedrawBytes/{k}/iterations:400_median"] for k in (0, 1, 25)}
per_cell = [redraw[k]["bytes_per_cell"] for k in (1, 25)]
print("| target | measured | met |")
print("|---|---|---|")
print(f"| portable build: start-up at or below the fastest peer's ({fastest}) "
      f"| {p_whole:.2f} x ({above(portable)}) | {met(p_whole <= 1)} |")
print(f"| portable build: resident memory at or below the smallest peer's ({smallest}) "
      f"| {portable['rss_prompt_kib'] / small_kib:.2f} x | {met(portable['rss_prompt_kib'] <= small_kib)} |")
print(f"| Debian build: start-up within 1.2 x the fastest peer's | {d_whole:.2f} x "
      f"({above(debian)}) | {met(d_whole <= 1.2)} |")
print(f"| Debian build: at most 3.5 MB (3,584 KiB) resident at the prompt | {kib(debian['rss_prompt_kib'])} "
      f"| {met(debian['rss_prompt_kib'] <= 3584)} |")
print(f"| commands per second, engine + console headless (1, 14, 15, 98, invalid), median of 10 "
      f"| {rate(mix)} (spread {mix_cv * 100:.0f} %) | {met(mix >= 1e6)} |")
print(f"| no processor time and no output while idle, 5 s at the title and at the prompt, both builds "
      f"| {max(g['idle_title_s'] for g in games.values()):.2f} s / "
      f"{max(g['idle_prompt_s'] for g in games.values()):.2f} s | {met(idle_ok)} |")
print(f"| bytes per redraw proportional to the changed cells: unchanged / one row / every row "
      f"| {redraw[0]['bytes_per_redraw']:.0f} / {redraw[1]['bytes_per_redraw']:.0f} / "
      f"{redraw[25]['bytes_per_redraw']:.0f} ({per_cell[0]:.2f} / {per_cell[1]:.2f} per changed cell) "
      f"| {met(redraw[0]['bytes_per_redraw'] == 0 and max(per_cell) < 3)} |")
print()

print("Resident memory at the COMMAND: prompt by mapping (KiB, from /proc/PID/smaps):")
print()
print(f"| mapping | {debian_name} | {portable_name} |")
print("|---|---|---|")
labels = list(debian["smaps_prompt_kib"])
labels += [k for k in portable["smaps_prompt_kib"] if k not in labels]
for label in labels:
    d = debian["smaps_prompt_kib"].get(label)
    p = portable["smaps_prompt_kib"].get(label)
    print(f"| {label} | {d if d is not None else ''} | {p if p is not None else ''} |")
print(f"| all (VmRSS) | {debian['rss_prompt_kib']} | {portable['rss_prompt_kib']} |")
print(f"| the game's own share (PSS) | {debian['pss_prompt_kib']} | {portable['pss_prompt_kib']} |")
print()


def latency(g, key):
    lat = g.get(key)
    if not lat:
        return "(not measured)", "(not measured)"
    return tuple(f"{lat[k]['median_ms']:.2f} / {lat[k]['p99_ms']:.2f} ms" for k in ("echo", "enter"))


d_on, p_on, d_off = latency(debian, "latency"), latency(portable, "latency"), latency(debian, "latency_unsaved")
rounds = debian["latency"]["enter"]["samples"] if debian.get("latency") else 0
print(f"Keystroke to screen at the COMMAND: prompt (command 14 typed {rounds} times, a key at a time; "
      "median / 99th percentile), and typed commands, as a player's game runs them (saving on):")
print()
print(f"| measure | {debian_name} | {portable_name} |")
print("|---|---|---|")
print(f"| a digit to its echo | {d_on[0]} | {p_on[0]} |")
print(f"| Enter to the answer and the next prompt | {d_on[1]} | {p_on[1]} |")
print(f"| the same without a save directory (the game does not save) | {d_off[0]} (echo), "
      f"{d_off[1]} (Enter) | |")
c = debian.get("commands")
if c:
    done = c["typed"] >= c["asked"]
    how = "" if done else f", stopped at the {c['limit_s']:.0f} s limit"
    print(f"| typed commands (1, 14, 15, 98, 97 in turn) as fast as the game takes them | "
          f"{c['typed']:,} of {c['asked']:,} in {c['seconds']:.1f} s{how} "
          f"({c['typed'] / c['seconds']:,.0f} a second, {c['cpu_s']:.1f} s of the game's processor) | |")
    print(f"| resident memory before / after them | {kib(c['rss_before_kib'])} / {kib(c['rss_after_kib'])} | |")
print()

alone = {c: bench[f"BM_CommandMix/{k}_median"]["items_per_second"]
         for k, c in enumerate(("1", "14", "15", "98", "97"))}
invalid = bench["BM_CommandsPerSecond_median"]["items_per_second"]
print("| commands per second, engine + console headless, median of 10 | |")
print("|---|---|")
print(f"| the mix (1, 14, 15, 98, invalid) | {rate(mix)} |")
print("| each command of the mix alone | " + ", ".join(f"{c}: {rate(v)}" for c, v in alone.items()) + " |")
print(f"| invalid commands only | {rate(invalid)} |")
print()
print("\"ends\": the program exits when its keyboard is gone; otherwise its processor use and output while "
      "nobody can type (3 s).")
