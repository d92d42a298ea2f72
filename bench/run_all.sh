#!/usr/bin/env bash
# Every measurement of the game in one run, printed as one table (Markdown):
# start-up and memory in a pseudo-terminal, idle processor time, commands per
# second through engine and console, bytes per redraw of the curses backend,
# and the same start-up and memory figures for four small curses games from
# the Debian archive, with what each does when its keyboard is gone.
# Builds what it needs and installs the peer games and python3 when missing
# (apt, with sudo when not root). Takes about three minutes. Not part of CI.
#   Usage: bench/run_all.sh [runs]    (start-ups per program, default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"

peers=(greed freesweep robotfindskitten nsnake)
missing=()
for p in "${peers[@]}" python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

bash scripts/setup.sh >/dev/null
[ -x build/darkzone_bench ] || { echo "darkzone_bench was not built (libbenchmark-dev missing?)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "Benchmarks of engine, console and curses output..." >&2
build/darkzone_bench --benchmark_filter='BM_CommandMix|BM_CommandsPerSecond|BM_RedrawBytes' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null
echo "The game and its peers in pseudo-terminals (1,000,000 typed commands included)..." >&2
python3 bench/pty_measure.py json build/darkzone "$runs" 1000000 10 \
  /usr/games/greed "Hit '?' for help." \
  /usr/games/freesweep "Enter the grid height" \
  /usr/games/robotfindskitten "Press any key to start." \
  /usr/games/nsnake "Quit" >"$work/pty.json"

python3 - "$work/bench.json" "$work/pty.json" "$runs" <<'PY'
import json, sys

bench = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
pty = json.load(open(sys.argv[2]))
game = pty["game"]

def median(name):
    return bench[name + "_median"]

def met(ok):
    return "yes" if ok else "**no**"

def mib(kib):
    return f"{kib / 1024:.2f} MiB"

def kib(k):
    return f"{k} KiB"

mix = median("BM_CommandMix/-1")["items_per_second"]
alone = {c: median(f"BM_CommandMix/{k}")["items_per_second"] for k, c in enumerate(("1", "14", "15", "98", "97"))}
invalid = median("BM_CommandsPerSecond")["items_per_second"]
redraw = {k: median(f"BM_RedrawBytes/{k}/iterations:400") for k in (0, 1, 25)}
s = game["startup"]
floor = pty["floor"]["median_ms"]
rss = [game["rss_title_kib"], game.get("rss_prompt_kib", -1), game.get("rss_after_commands_kib", -1)]

print("| measure | DARK ZONE | target | met |")
print("|---|---|---|---|")
print(f"| start-up: exec to the title on screen, median of {sys.argv[3]} runs "
      f"(best / worst) | {s['median_ms']:.2f} ms ({s['best_ms']:.2f} / {s['worst_ms']:.2f}) "
      f"| < 5 ms | {met(s['median_ms'] < 5)} |")
print(f"| the same for `/bin/echo` (the pseudo-terminal's own delay) | {floor:.2f} ms | | |")
print(f"| resident memory at the title / at the prompt | {kib(rss[0])} / {kib(rss[1])} | < 4 MiB (4096 KiB) "
      f"| {met(max(rss[0], rss[1]) < 4096)} |")
print(f"| resident memory after 1,000,000 typed commands "
      f"({game.get('commands_s', 0):.1f} s in the terminal, {game.get('commands_cpu_s', 0):.1f} s of the game's CPU) "
      f"| {kib(rss[2])} | < 4 MiB | {met(0 < rss[2] < 4096)} |")
print(f"| of which the game's own share (PSS) at the prompt / after the commands "
      f"| {kib(game.get('pss_prompt_kib', -1))} / {kib(game.get('pss_after_commands_kib', -1))} | | |")
print(f"| CPU and output in 10 s idle at the title / at the prompt | {game['idle_title_s']:.2f} s, "
      f"{game['idle_title_bytes']} bytes / {game.get('idle_prompt_s', -1):.2f} s, "
      f"{game.get('idle_prompt_bytes', -1)} bytes | 0 | "
      f"{met(game['idle_title_s'] == 0 and game.get('idle_prompt_s') == 0)} |")
print(f"| commands per second, engine + console headless (1, 14, 15, 98, invalid) | {mix:,.0f} "
      f"| >= 1,000,000 | {met(mix >= 1e6)} |")
print(f"| commands per second, invalid commands only | {invalid:,.0f} | | |")
print("| commands per second, each command of the mix alone | "
      + ", ".join(f"{c}: {v:,.0f}" for c, v in alone.items()) + " | | |")
cells = [redraw[k]["changed_cells"] for k in (0, 1, 25)]
bytes_ = [redraw[k]["bytes_per_redraw"] for k in (0, 1, 25)]
per_cell = [redraw[k]["bytes_per_cell"] for k in (1, 25)]
print(f"| bytes per redraw: unchanged / one row ({cells[1]:.0f} cells) / every row ({cells[2]:.0f} cells) "
      f"| {bytes_[0]:.0f} / {bytes_[1]:.0f} / {bytes_[2]:.0f} "
      f"({per_cell[0]:.2f} / {per_cell[1]:.2f} bytes per changed cell) | proportional to changed cells "
      f"| {met(bytes_[0] == 0 and max(per_cell) < 3)} |")
print()

def gone(g):
    def cell(running, cpu, rate=None):
        if not running:
            return "ends"
        return f"{cpu:.0f} %" + (f", {rate:,.0f} bytes/s" if rate is not None else "")
    return (cell(g["null_running"], g["null_cpu_pct"], g["null_bytes_per_s"]),
            cell(g["closed_running"], g["closed_cpu_pct"]))

print("| program | start-up | ratio | resident memory | ratio | stdin from /dev/null | terminal closed (nohup) |")
print("|---|---|---|---|---|---|---|")
ours = gone(game["gone"])
print(f"| darkzone | {s['median_ms']:.1f} ms | 1 | {mib(s['rss_kib'])} | 1 | {ours[0]} | {ours[1]} |")
for name, p in pty["peers"].items():
    ps = p["startup"]
    if ps is None:
        print(f"| {name} | (first screen not seen) | | | | | |")
        continue
    g = gone(p["gone"])
    print(f"| {name} | {ps['median_ms']:.1f} ms | {ps['median_ms'] / s['median_ms']:.1f} "
          f"| {mib(ps['rss_kib'])} | {ps['rss_kib'] / s['rss_kib']:.2f} | {g[0]} | {g[1]} |")
print()
print("Ratios are the peer's figure over ours. \"ends\": the program exits when its keyboard is gone;")
print("otherwise its processor use and output while nobody can type (3 s).")
PY
