#!/usr/bin/env python3
"""Normal clients' answer rate and latency while many slow or idle connections are open.

Starts velmora-server on a free loopback port with a throw-away SQLite file, measures normal clients
alone, then again while SLOW connections are held open: half send a request's headers one byte every
few seconds (and reconnect when the server closes them), half are keep-alive clients that send a
request now and then and stay idle in between. Last, eight clients send chunked bodies of 100 MiB
at once and the server's peak resident memory is read before and after. Loopback only, bounded in
count and time, and it stops by itself.

    server/bench/slow_clients.py [--seconds 10] [--slow 300] [--threads 16] [--chunked 100] [--server PATH]
"""
import argparse
import asyncio
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HOST = "127.0.0.1"
BODY = b'{"package_name":"kr.co.quarvel.velmora","store":"google"}'
REQUEST = (b"POST /api/version_check.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           b"Content-Length: " + str(len(BODY)).encode() + b"\r\n\r\n" + BODY)


def free_port():
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


async def read_response(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":", 1)[1])
    await reader.readexactly(length)
    return int(head.split(b" ", 2)[1])


async def normal_client(stop_at, latencies, failures, timeout):
    while time.monotonic() < stop_at:
        start = time.monotonic()
        writer = None
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection(HOST, PORT), timeout)
            writer.write(REQUEST)
            status = await asyncio.wait_for(read_response(reader), timeout - (time.monotonic() - start))
            if status == 200:
                latencies.append(time.monotonic() - start)
            else:
                failures.append(status)
        except (asyncio.TimeoutError, OSError, asyncio.IncompleteReadError) as e:
            failures.append(type(e).__name__)
        finally:
            if writer:
                writer.close()


async def header_dripper(stop_at, interval, counts):
    """Sends a request's headers one byte every `interval` seconds; reconnects when closed."""
    text = REQUEST.split(b"\r\n\r\n")[0] + b"\r\nX-Padding: " + b"a" * 4096
    while time.monotonic() < stop_at:
        writer = None
        try:
            reader, writer = await asyncio.open_connection(HOST, PORT)
            counts["opened"] += 1
            for byte in text:
                if time.monotonic() >= stop_at:
                    break
                writer.write(bytes([byte]))
                await writer.drain()
                try:
                    data = await asyncio.wait_for(reader.read(1024), interval)
                    if data or reader.at_eof():
                        counts["closed by the server"] += 1
                        break
                except asyncio.TimeoutError:
                    pass
        except OSError:
            counts["refused"] += 1
            await asyncio.sleep(interval)
        finally:
            if writer:
                writer.close()


async def idle_keep_alive(stop_at, interval, counts):
    """One request, then another every `interval` seconds on the same connection, idle in between."""
    while time.monotonic() < stop_at:
        writer = None
        try:
            reader, writer = await asyncio.open_connection(HOST, PORT)
            counts["opened"] += 1
            while time.monotonic() < stop_at:
                writer.write(REQUEST)
                await asyncio.wait_for(read_response(reader), 30)
                await asyncio.sleep(interval)
        except (asyncio.TimeoutError, OSError, asyncio.IncompleteReadError):
            counts["closed by the server"] += 1
            await asyncio.sleep(0.2)
        finally:
            if writer:
                writer.close()


async def chunked_body(mib, answers):
    """Sends a chunked body of `mib` MiB (or until the server stops reading) and keeps the answer."""
    reader, writer = await asyncio.open_connection(HOST, PORT)
    writer.write(b"POST /api/velmora/member.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n")
    chunk = b"100000\r\n" + b"y" * (1 << 20) + b"\r\n"
    try:
        for _ in range(mib):
            writer.write(chunk)
            await asyncio.wait_for(writer.drain(), 10)
        writer.write(b"0\r\n\r\n")
        await writer.drain()
    except (OSError, asyncio.TimeoutError):
        pass  # the server answered and closed
    try:
        answers.append((await asyncio.wait_for(reader.read(200), 10)).split(b"\r\n")[0].decode())
    except (OSError, asyncio.TimeoutError):
        answers.append("no answer")
    writer.close()


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def report(name, seconds, latencies, failures):
    latencies.sort()
    def pct(p):
        return latencies[min(len(latencies) - 1, int(p * len(latencies)))] * 1000 if latencies else float("nan")
    print(f"{name:<34} {len(latencies) / seconds:8.1f} answers/s  p50 {pct(0.50):7.2f} ms  p99 {pct(0.99):7.2f} ms"
          f"  max {(latencies[-1] * 1000 if latencies else float('nan')):8.2f} ms  failed {len(failures)}")


async def measure(seconds, clients, timeout):
    latencies, failures = [], []
    stop_at = time.monotonic() + seconds
    await asyncio.gather(*(normal_client(stop_at, latencies, failures, timeout) for _ in range(clients)))
    return latencies, failures


async def main(args):
    clients, timeout = 4, 5.0
    lat, fail = await measure(args.seconds, clients, timeout)
    report("normal clients alone", args.seconds, lat, fail)

    stop_at = time.monotonic() + args.seconds + 3
    drip, idle = {"opened": 0, "closed by the server": 0, "refused": 0}, {"opened": 0, "closed by the server": 0}
    holders = [asyncio.create_task(header_dripper(stop_at, 2.0, drip)) for _ in range(args.slow // 2)]
    holders += [asyncio.create_task(idle_keep_alive(stop_at, 1.5, idle)) for _ in range(args.slow - args.slow // 2)]
    await asyncio.sleep(2)  # let the slow connections take their places
    lat, fail = await measure(args.seconds, clients, timeout)
    report(f"with {args.slow} slow/idle connections", args.seconds, lat, fail)
    await asyncio.gather(*holders)
    print(f"header drippers: {drip}; idle keep-alive clients: {idle}")

    if args.chunked:
        before = peak_rss_mib(SERVER_PID)
        answers = []
        await asyncio.gather(*(chunked_body(args.chunked, answers) for _ in range(8)))
        print(f"8 chunked bodies of {args.chunked} MiB: answers {sorted(set(answers))}; "
              f"server peak resident {before:.0f} MiB before, {peak_rss_mib(SERVER_PID):.0f} MiB after")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--slow", type=int, default=300)
    parser.add_argument("--threads", type=int, default=16)
    parser.add_argument("--chunked", type=int, default=100, help="MiB of each of 8 chunked bodies (0: none)")
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--server", default=os.path.join(repo, "build", "release", "server", "velmora-server"))
    args = parser.parse_args()
    args.seconds = min(max(args.seconds, 1), 60)
    args.slow = min(max(args.slow, 0), 1000)
    args.chunked = min(max(args.chunked, 0), 200)
    PORT = free_port()
    work = tempfile.mkdtemp()
    server = subprocess.Popen([args.server, "--listen", f"{HOST}:{PORT}", "--db", os.path.join(work, "s.sqlite"),
                               "--threads", str(args.threads)], stderr=subprocess.DEVNULL)
    SERVER_PID = server.pid
    try:
        for _ in range(100):
            try:
                socket.create_connection((HOST, PORT), 0.2).close()
                break
            except OSError:
                time.sleep(0.1)
        print(f"velmora-server --threads {args.threads}, {args.seconds:g} s per phase, {args.slow} slow connections")
        asyncio.run(main(args))
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(0)
