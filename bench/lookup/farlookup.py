#!/usr/bin/env python3
"""The customer lookup at a distance: lookupbench on the loopback test server (started by
scripts/firebird-server.sh) through a relay on loopback that holds each piece half the round
trip each way, without holding up the pieces behind it (no root needed).

    python3 bench/lookup/farlookup.py [--build build] [--rows 100000] [--round-trips-ms 0,20]
                                      [--runs 3]     (round trips: ms, or "direct")

For each round trip it runs lookupbench with the list arriving behind the dialog and with the
whole list fetched before the dialog shows (--all-at-once, the program before), in turns, and
prints click to shown and whole list, the median of the runs, and the median of the whole
list's difference pair by pair. A round trip of "direct" goes to the server's own port, without
the relay. The database is made once, in the server's data directory, without the relay.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report"))
import concurrency  # noqa: E402
import fardesk  # noqa: E402


def run_bench(exe, rows, database, load, info, all_at_once):
    command = [exe, str(rows), "--database", database, "--load-database", load,
               "--user", info["user"], "--password", info["password"]]
    if all_at_once:
        command.append("--all-at-once")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=900)
    if out.returncode != 0:
        sys.exit(f"farlookup: lookupbench failed: {out.stderr.strip()}")
    shown = float(re.search(r"click to shown .*?:\s+([\d.]+) ms", out.stdout).group(1))
    whole = float(re.search(r"whole list .*?:\s+([\d.]+) ms", out.stdout).group(1))
    first = int(re.search(r"click to shown \((\d+) rows", out.stdout).group(1))
    return shown, whole, first


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--round-trips-ms", default="0,20")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.path.exists(concurrency.SERVER_INFO):
        print("farlookup: skipped: no test server (bash scripts/firebird-server.sh start)")
        return
    info = concurrency.read_server_values()
    exe = os.path.join(os.path.abspath(args.build), "exedir", "lookupbench")
    host, port = info.get("host", "127.0.0.1"), 3050
    path = os.path.join(info["data_dir"], f"lookupbench-{args.rows}.fdb")
    load = f"{host}/{port}:{path}"
    print(f"farlookup: {args.rows} customers on {load}; median of {args.runs} runs")
    print(f"{'round trip':>10} {'list':>14} {'rows at show':>13} {'click to shown':>15} {'whole list':>11}")
    for trip in args.round_trips_ms.split(","):
        # "direct": the server's own port, no relay (the relay's own work shares the cores).
        if trip == "direct":
            database = load
        else:
            relay = fardesk.DelayRelay(port, float(trip) / 2000.0, address="127.0.0.1")
            database = f"127.0.0.1/{relay.port}:{path}"
        trip = trip if trip == "direct" else trip + " ms"
        # The two ways run in turns, so that a machine that is busier for a while weighs on
        # both alike; the whole list's difference is taken pair by pair.
        pairs = [(run_bench(exe, args.rows, database, load, info, True),
                  run_bench(exe, args.rows, database, load, info, False)) for _ in range(args.runs)]
        for index, label in ((0, "all at once"), (1, "behind")):
            results = [pair[index] for pair in pairs]
            shown = statistics.median(r[0] for r in results)
            whole = statistics.median(r[1] for r in results)
            first = results[0][2]
            print(f"{trip:>10} {label:>14} {first:>13} {shown:>12.0f} ms {whole:>8.0f} ms", flush=True)
        differences = [behind[1] - at_once[1] for at_once, behind in pairs]
        faster = sum(1 for d in differences if d < 0)
        print(f"{trip:>10} whole list, behind minus all at once: median {statistics.median(differences):+.0f} ms "
              f"over {len(pairs)} pairs (behind faster in {faster})", flush=True)


if __name__ == "__main__":
    main()
