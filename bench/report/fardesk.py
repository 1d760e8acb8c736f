#!/usr/bin/env python3
"""One desk far from its server, with the wire's compression off and on: prints one table.

    python3 bench/report/fardesk.py [--build build] [--sales 100000] [--returns 10000] [--runs 1]
        [--links 0:0,20:0,20:10,20:2] [--work DIR]

The desk runs in a network namespace of its own, joined to this machine by a virtual Ethernet
pair (10.213.0.0/24; no traffic leaves the machine); a private server (as concurrency.py runs
one) listens on the pair's near end, behind a relay on the same address that holds every piece
it passes on for half the round trip, each way, side by side (the pieces of a long answer are
not held one after another). Each link is ROUND_TRIP_MS:MBIT_S (0: unlimited); the rate is a
token bucket (tbf) on both ends of the pair. (netem would do both, where the kernel has it.) For each
link, the batch command (cust_prod-report: the window's run without the window) makes the whole
year's report as CSV with WireCompression=False and then =True, on one copy of the
database (each run drops the table it made). Printed: the run's seconds, from start to end of the command.

Needs root (namespaces, links, the server as a child); says so and does nothing otherwise.
"""

import argparse
import asyncio
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import concurrency  # noqa: E402
import scaling  # noqa: E402

NAMESPACE = "cpfardesk"
HOST_END, DESK_END = "cpfar0", "cpfar1"
HOST_ADDRESS, DESK_ADDRESS = "10.213.0.1", "10.213.0.2"


def ip(*words, namespace=None):
    command = (["ip", "netns", "exec", namespace] if namespace else []) + list(words)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_link():
    subprocess.run(["ip", "netns", "del", NAMESPACE], stderr=subprocess.DEVNULL)
    subprocess.run(["ip", "link", "del", HOST_END], stderr=subprocess.DEVNULL)
    ip("ip", "netns", "add", NAMESPACE)
    ip("ip", "link", "add", HOST_END, "type", "veth", "peer", "name", DESK_END)
    ip("ip", "link", "set", DESK_END, "netns", NAMESPACE)
    ip("ip", "addr", "add", HOST_ADDRESS + "/24", "dev", HOST_END)
    ip("ip", "link", "set", HOST_END, "up")
    ip("ip", "addr", "add", DESK_ADDRESS + "/24", "dev", DESK_END, namespace=NAMESPACE)
    ip("ip", "link", "set", DESK_END, "up", namespace=NAMESPACE)
    ip("ip", "link", "set", "lo", "up", namespace=NAMESPACE)


def remove_link():
    subprocess.run(["ip", "netns", "del", NAMESPACE], stderr=subprocess.DEVNULL)
    subprocess.run(["ip", "link", "del", HOST_END], stderr=subprocess.DEVNULL)


def shape(mbit):
    """The rate on each end's outgoing traffic; none for an unlimited link."""
    for device, namespace in [(HOST_END, None), (DESK_END, NAMESPACE)]:
        subprocess.run((["ip", "netns", "exec", namespace] if namespace else []) +
                       ["tc", "qdisc", "del", "dev", device, "root"], stderr=subprocess.DEVNULL)
        if mbit:
            ip("tc", "qdisc", "add", "dev", device, "root", "tbf", "rate", f"{mbit:g}mbit", "burst", "32kbit",
               "latency", "1000ms", namespace=namespace)


class DelayRelay:
    """Listens on `address` and passes every connection on to the server there, each piece held
    for `hold` seconds, each way, without holding up the pieces behind it."""

    def __init__(self, target_port, hold=0.0, address=HOST_ADDRESS):
        self.hold = hold
        self.address = address
        self.target_port = target_port
        self.loop = asyncio.new_event_loop()
        ready = threading.Event()

        def run():
            asyncio.set_event_loop(self.loop)
            self.server = self.loop.run_until_complete(asyncio.start_server(self.accept, self.address, 0))
            self.port = self.server.sockets[0].getsockname()[1]
            ready.set()
            self.loop.run_forever()

        threading.Thread(target=run, daemon=True).start()
        ready.wait()

    async def accept(self, reader, writer):
        to_reader, to_writer = await asyncio.open_connection(self.address, self.target_port)
        await asyncio.gather(self.pump(reader, to_writer), self.pump(to_reader, writer))

    async def pump(self, reader, writer):
        loop = asyncio.get_running_loop()
        try:
            while data := await reader.read(65536):
                if self.hold:
                    loop.call_at(loop.time() + self.hold, writer.write, data)
                else:
                    writer.write(data)
        finally:
            loop.call_at(loop.time() + self.hold, writer.close)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--sales", type=int, default=100000)
    parser.add_argument("--returns", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--links", default="0:0,20:0,20:10,20:2")
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if os.geteuid() != 0:
        print("fardesk: skipped: needs root (network namespaces, links and the server as a child)")
        return
    try:
        make_link()
    except (subprocess.CalledProcessError, FileNotFoundError) as error:
        remove_link()
        detail = error.stderr.decode(errors="replace").strip() if getattr(error, "stderr", None) else str(error)
        print(f"fardesk: skipped: no network namespace here ({detail})")
        return
    user, password = concurrency.read_server_info()
    work = args.work or tempfile.mkdtemp(prefix="fardesk-bench-")
    os.makedirs(work, exist_ok=True)
    shutil.rmtree(os.path.join(work, "server"), ignore_errors=True)
    try:
        server = concurrency.PrivateServer(work, bind=HOST_ADDRESS)
    except BaseException:
        remove_link()
        raise
    try:
        source = os.path.join(work, f"gen-{args.sales}-{args.returns}.fdb")
        backup = source + ".fbk"
        if not os.path.exists(backup):
            subprocess.run([os.path.join(args.build, "exedir", "mkdemodb"), "--customers", str(concurrency.CUSTOMERS),
                            "--products", str(concurrency.PRODUCTS), "--sales-lines", str(args.sales),
                            "--return-lines", str(args.returns), "--year", "2024", "--force", source], check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["gbak", "-b", "-user", "SYSDBA", source, backup], check=True)
        credentials = ["-user", user, "-password", password]
        print(f"server: a private instance on {HOST_ADDRESS}:{server.port}, the desk in namespace {NAMESPACE}; "
              f"{args.sales} sales lines, {args.returns} return lines, 1,000 customers, 2,000 products; "
              f"load {os.getloadavg()[0]:.2f}")
        # Restored once from this side, through the pair's near end (the server listens only
        # there); every run drops the table it made, so each finds the database as restored.
        database = f"{HOST_ADDRESS}/{server.port}:{server.root}/data/fardesk.fdb"
        subprocess.run(["gbak", "-c", *credentials, backup, database], check=True)
        subprocess.run(["gfix", "-write", "async", *credentials, database], check=True)
        print(f"{'round trip':>10} {'rate':>9} {'compression':>11} {'run s':>6}")
        relay = DelayRelay(server.port)
        for link in args.links.split(","):
            round_trip, mbit = (float(n) for n in link.split(":"))
            shape(mbit)
            relay.hold = round_trip / 2000.0
            for compression in ["False", "True"]:
                for r in range(args.runs):
                    scaling.args = args
                    far = f"{HOST_ADDRESS}/{relay.port}:{database.split(':', 1)[1]}"
                    exedir = scaling.batch_config(args.build, work, far, user, password)
                    with open(os.path.join(exedir, "dbxconnections.ini"), "a") as f:
                        f.write(f"WireCompression={compression}\n")
                    start = time.time()
                    done = subprocess.run(["ip", "netns", "exec", NAMESPACE, os.path.join(exedir, "cust_prod-report"),
                                           "--from", "2024/01/01", "--to", "2024/12/31", "--csv",
                                           os.path.join(exedir, "report.csv")],
                                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    seconds = time.time() - start
                    rate = f"{mbit:g} Mbit/s" if mbit else "unlimited"
                    if done.returncode != 0:
                        print(f"{round_trip:>8g} ms {rate:>9} {compression:>11} failed: "
                              + done.stderr.decode(errors="replace").strip()[:300])
                        continue
                    print(f"{round_trip:>8g} ms {rate:>9} {compression:>11} {seconds:>6.2f}", flush=True)
    finally:
        server.stop()
        remove_link()


if __name__ == "__main__":
    main()
