#!/usr/bin/env python3
"""How a report's memory and time grow with its size: prints one table, checks nothing.

    python3 bench/report/scaling.py [--build build] [--before OTHER_BUILD]
        [--sizes 10000:1000,100000:10000,1000000:100000] [--work DIR]

For each size (sales lines:return lines; 1,000 customers and 2,000 products, year 2024, made
by mkdemodb and restored on a private server as concurrency.py runs one), and for each build
given (--before first, when given, then --build, one after the other on the same database),
the batch command (cust_prod-report: the run of the window's engine, without the window) makes
the whole year's report three times, each time into one file:

  - --csv: the run itself (the CSV is written a block at a time): its seconds, the server's
    and the command's CPU seconds, the command's peak memory (maximum resident set);
  - --xlsx and --pdf: seconds and peak memory of the run with that export.

The result's rows are counted in the CSV. Needs root (the private server), the builds'
cust_prod-report, mkdemodb and driver, and scripts/firebird-server.sh start having run once
(its test user).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import concurrency  # noqa: E402  (its private server, desks and database generation)


def measured(command, env=None):
    """Runs a command; returns (exit status, wall seconds, CPU seconds, peak resident MB)."""
    start = time.time()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.time() - start
    stderr = process.stderr.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        print(f"    {os.path.basename(command[0])} ended with {code}: {stderr.strip()[:300]}")
    return code, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def batch_config(build, work, database, user, password):
    """An EXEDIR for the build's batch command: the command, the driver, the template, the two
    configuration files and the parameter file."""
    exedir = os.path.join(work, "exedir-" + str(abs(hash(build))))
    shutil.rmtree(exedir, ignore_errors=True)
    os.makedirs(exedir)
    for name in ["cust_prod-report", "libdbxfb.so"]:
        shutil.copy(os.path.join(build, "exedir", name), exedir)
    shutil.copytree(os.path.join(build, "exedir", "rtm"), os.path.join(exedir, "rtm"))
    with open(os.path.join(exedir, "dbxdrivers.ini"), "w") as f:
        f.write("[Interbase]\nGetDriverFunc=getSQLDriverINTERBASE\nLibraryName=libdbxfb.so\n"
                "VendorLib=libfbclient.so.2\n")
    with open(os.path.join(exedir, "dbxconnections.ini"), "w") as f:
        f.write(f"[Dulmar]\nDriverName=Interbase\nDatabase={database}\nRoleName=RoleName\n"
                f"User_Name={user}\nPassword={password}\nServerCharSet=\nSQLDialect=3\nBlobSize=-1\n"
                "CommitRetain=False\nWaitOnLocks=True\nInterbase TransIsolation=ReadCommited\nTrim Char=False\n")
    subprocess.run([os.path.join(args.build, "exedir", "cdstool"), "param", "測試商行", "-o",
                    os.path.join(exedir, "Tarnvik.dat")], check=True, stdout=subprocess.DEVNULL)
    return exedir


def batch_run(exedir, kind, out, server):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    cpu_before = concurrency.cpu_seconds(server.process.pid)
    code, wall, cpu, peak = measured([os.path.join(exedir, "cust_prod-report"), "--from", "2024/01/01", "--to",
                                      "2024/12/31", f"--{kind}", out], env)
    server_cpu = concurrency.cpu_seconds(server.process.pid) - cpu_before
    return None if code != 0 else {"seconds": wall, "cpu": cpu, "peak": peak, "server_cpu": server_cpu}


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--before", default=None)
    parser.add_argument("--sizes", default="10000:1000,100000:10000,1000000:100000")
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if os.geteuid() != 0:
        raise SystemExit("needs root (the server program runs as a child of this script)")
    builds = ([("before", os.path.abspath(args.before))] if args.before else []) + [("after", args.build)]
    user, password = concurrency.read_server_info()
    work = args.work or tempfile.mkdtemp(prefix="scaling-bench-")
    os.makedirs(work, exist_ok=True)
    server = concurrency.PrivateServer(work)
    try:
        print(f"server: a private instance on 127.0.0.1:{server.port}; 1,000 customers, 2,000 products, year "
              f"2024; load {os.getloadavg()[0]:.2f}")
        print(f"{'size':>14} {'build':>6} {'rows':>9} {'run s':>6} {'srv cpu':>7} {'cmd cpu':>8} {'peak MB':>7} "
              f"{'xlsx s':>7} {'xlsx MB':>7} {'pdf s':>6} {'pdf MB':>6}")
        for size in args.sizes.split(","):
            sales, returns = (int(n) for n in size.split(":"))
            source = os.path.join(work, f"gen-{sales}-{returns}.fdb")
            backup = source + ".fbk"
            if not os.path.exists(backup):
                subprocess.run([os.path.join(args.build, "exedir", "mkdemodb"), "--customers",
                                str(concurrency.CUSTOMERS), "--products", str(concurrency.PRODUCTS),
                                "--sales-lines", str(sales), "--return-lines", str(returns), "--year", "2024",
                                "--force", source], check=True, stdout=subprocess.DEVNULL)
                subprocess.run(["gbak", "-b", "-user", "SYSDBA", source, backup], check=True)
            database = server.address(f"scaling-{sales}.fdb")
            path = database.split(":", 1)[1]
            if os.path.exists(path):
                os.remove(path)
            credentials = ["-user", user, "-password", password]
            subprocess.run(["gbak", "-c", *credentials, backup, database], check=True)
            subprocess.run(["gfix", "-write", "async", *credentials, database], check=True)
            for name, build in builds:
                exedir = batch_config(build, work, database, user, password)
                figures = {}
                for kind in ["csv", "xlsx", "pdf"]:
                    figures[kind] = batch_run(exedir, kind, os.path.join(exedir, f"report.{kind}"), server)
                run = figures["csv"]
                if not run:
                    print(f"{size:>14} {name:>6} failed")
                    continue
                with open(os.path.join(exedir, "report.csv"), "rb") as f:
                    rows = sum(1 for _ in f) - 1
                cells = []
                for kind in ["xlsx", "pdf"]:
                    cells += [f"{figures[kind]['seconds']:.1f}", f"{figures[kind]['peak']:.0f}"] if figures[kind] else ["-", "-"]
                print(f"{size:>14} {name:>6} {rows:>9,} {run['seconds']:>6.2f} {run['server_cpu']:>7.1f} "
                      f"{run['cpu']:>8.1f} {run['peak']:>7.0f} {cells[0]:>7} {cells[1]:>7} {cells[2]:>6} {cells[3]:>6}",
                      flush=True)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
