"""Zorvage against surf, Epiphany and Chromium, side by side in one run.

Measures, interleaved run by run and each run with a fresh home and
profile, on pages served from 127.0.0.1:
  1. cold start to the first painted frame of a light page;
  2. a new tab (a new window for surf) to first paint, browser running;
  3. PSS of the whole process tree with one heavy page and with five;
  4. Zorvage alone: the address bar's keystroke-to-list time.
Prints one table with each peer's figure and Zorvage's ratio to it, and
writes the same as JSON.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import browsers
import pages
import processes


def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"min": min(values), "median": statistics.median(values), "max": max(values),
            "runs": len(values)}


def start(browser, server, run_id, kind="light"):
    home = tempfile.mkdtemp(prefix="zvbench-")
    env = browser.environment(home)
    t0 = time.monotonic()
    instance = processes.Instance(browser.start_argv(server.url(kind, run_id), home), env, home)
    painted = server.wait_painted(run_id)
    return instance, (None if painted is None else (painted - t0) * 1000.0)


def stop(instance):
    instance.kill()
    shutil.rmtree(instance.home, ignore_errors=True)


def measure_starts(configs, server, cold_runs, tab_runs):
    cold = {b.name: [] for b in configs}
    tab = {b.name: [] for b in configs}
    for run in range(cold_runs + 1):  # run 0 warms the disk cache and is discarded
        for browser in configs:
            run_id = "%s-c%d" % (browser.name, run)
            instance, cold_ms = start(browser, server, run_id)
            try:
                if run == 0:
                    continue
                cold[browser.name].append(cold_ms)
                if run <= tab_runs and cold_ms is not None:
                    time.sleep(1.0)  # let the first page settle
                    tab_id = "%s-t%d" % (browser.name, run)
                    t0 = time.monotonic()
                    browser.new_tab(instance, server.url("light", tab_id))
                    painted = server.wait_painted(tab_id)
                    tab[browser.name].append(None if painted is None else (painted - t0) * 1000.0)
            finally:
                stop(instance)
            print("  run %d %-16s cold %s" % (run, browser.name,
                  "%.0f ms" % cold_ms if cold_ms else "no paint"), file=sys.stderr)
    return cold, tab


def measure_memory(configs, server, settle):
    memory = {}
    for browser in configs:
        instance, first = start(browser, server, browser.name + "-m0", "heavy")
        try:
            if first is None:
                memory[browser.name] = None
                continue
            time.sleep(settle)
            one = instance.pss_mib()
            painted = 1
            for i in range(1, 5):
                run_id = "%s-m%d" % (browser.name, i)
                browser.new_tab(instance, server.url("heavy", run_id))
                painted += server.wait_painted(run_id) is not None
            time.sleep(settle)
            five = instance.pss_mib()
            # A tab that never painted would make the per-tab cost look small.
            memory[browser.name] = {"one_tab_mib": one, "five_tabs_mib": five,
                                    "tabs_painted": painted,
                                    "per_extra_tab_mib": (five - one) / 4.0 if painted == 5
                                    else None}
        finally:
            stop(instance)
        print("  memory %-16s %s" % (browser.name, memory[browser.name]), file=sys.stderr)
    return memory


def address_list_p95(bin_dir):
    """p95 of keystroke-to-list over 100 000 History rows, wall clock, all keys."""
    tool = os.path.join(bin_dir, "address_list_bench")
    if not os.path.exists(tool):
        return None
    out = subprocess.run([tool], capture_output=True, text=True).stdout
    for line in out.splitlines():
        words = line.split()
        if line.strip().startswith("all keystrokes") and "p95" in words:
            return {"p95_ms": float(words[words.index("p95") + 1]), "goal_ms": 5.0,
                    "report": out}
    return None


def ratio(ours, theirs):
    if ours is None or theirs is None or theirs == 0:
        return None
    return ours / theirs


def build_table(results):
    """Rows: (figure, peer, peer value, zorvage value, ratio, goal)."""
    rows = []
    cold = {k: (v or {}).get("median") for k, v in results["cold_start_ms"].items()}
    tab = {k: (v or {}).get("median") for k, v in results["new_tab_ms"].items()}
    per_tab = {k: (v or {}).get("per_extra_tab_mib") for k, v in results["memory"].items()}
    for ours, mode in (("zorvage", ""), ("zorvage-nocomp", "-nocomp")):
        if ours not in cold:
            continue
        for peer in ("surf" + mode, "epiphany" + mode, "chromium"):
            if peer in cold:
                goal = {"surf": "<= 1.1", "chromium": "< 1.0"}.get(peer.split("-")[0], "")
                rows.append(("cold start ms", ours, peer, cold[peer], cold[ours],
                             ratio(cold[ours], cold[peer]), goal))
        for peer in ("surf" + mode, "epiphany" + mode, "chromium"):
            if peer in tab:
                goal = "<= 1.0" if peer == "chromium" else ""
                rows.append(("new tab ms", ours, peer, tab[peer], tab[ours],
                             ratio(tab[ours], tab[peer]), goal))
        for peer in ("surf" + mode, "epiphany" + mode, "chromium"):
            if peer in per_tab:
                goal = "<= 0.8" if peer.startswith("surf") else ""
                rows.append(("PSS per extra tab MiB", ours, peer, per_tab[peer], per_tab[ours],
                             ratio(per_tab[ours], per_tab[peer]), goal))
    return rows


def fmt(value, digits=0):
    return "-" if value is None else ("%.*f" % (digits, value))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", required=True, help="the build's program folder")
    parser.add_argument("--json", default="bench-browsers.json")
    parser.add_argument("--cold-runs", type=int, default=7)
    parser.add_argument("--tab-runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=6.0)
    parser.add_argument("--only", nargs="*", help="configurations to run")
    args = parser.parse_args()

    configs = browsers.available(os.path.abspath(args.bin_dir))
    if args.only:
        configs = [b for b in configs if b.name in args.only]
    # The keystroke figure goes first, on a quiet machine: right after the
    # browsers it would time the last one's processes winding down.
    address_list = address_list_p95(args.bin_dir)
    server = pages.PaintServer()
    print("configurations: " + ", ".join(b.name for b in configs), file=sys.stderr)
    cold, tab = measure_starts(configs, server, args.cold_runs, args.tab_runs)
    memory = measure_memory(configs, server, args.settle)
    results = {
        "cold_start_ms": {k: summary(v) for k, v in cold.items()},
        "new_tab_ms": {k: summary(v) for k, v in tab.items()},
        "memory": memory,
        "address_list": address_list,
    }
    results["table"] = [dict(zip(("figure", "zorvage_mode", "peer", "peer_value",
                                  "zorvage_value", "ratio", "goal"), row))
                        for row in build_table(results)]
    server.close()

    print("%-22s %-15s %-16s %10s %10s %7s %7s" % ("figure", "zorvage", "peer", "peer",
                                                     "zorvage", "ratio", "goal"))
    for figure, ours, peer, theirs, mine, r, goal in build_table(results):
        print("%-22s %-15s %-16s %10s %10s %7s %7s" % (figure, ours, peer, fmt(theirs),
                                                         fmt(mine), fmt(r, 2), goal))
    for name in sorted(cold):
        c, t = results["cold_start_ms"][name], results["new_tab_ms"][name]
        print("%-16s cold min/median/max %s/%s/%s ms   new tab %s/%s/%s ms" % (
            name, *(fmt((c or {}).get(k)) for k in ("min", "median", "max")),
            *(fmt((t or {}).get(k)) for k in ("min", "median", "max"))))
    if results["address_list"]:
        print("address list keystroke to list, 100 000 rows: p95 %.2f ms (goal < 5 ms)"
              % results["address_list"]["p95_ms"])
    with open(args.json, "w") as f:
        json.dump(results, f, indent=2)
    print("wrote " + os.path.abspath(args.json))


if __name__ == "__main__":
    main()
