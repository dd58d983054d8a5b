#!/usr/bin/python3
"""Peers of the running application on loopback that flood it with requests, for the script tests.

    flooding_peer.py PID SECONDS [PEERS]

It finds the application as bench/soak_client.py does and connects PEERS peers (default 1), each
announcing itself on a TCP connection of its own; only then do they all send "get" for
/input/analogue01 (with 100 further arguments, which "get" ignores) as fast as their sockets take
it, reading nothing, until its standard input ends or for at most SECONDS. It prints "ahead" once
every socket has refused more, that is once the application keeps up with none of them and holds a
full window of requests from each, and "ended: <why>" when it stops: its input ended, the time is
up, or the application closed a connection. Talks to 127.0.0.1 and nowhere else.
"""

import errno
import os
import random
import select
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import soak_client  # noqa: E402

ADDRESS = "/input/analogue01"
# A "get" ignores any further arguments. These make each request cost the application more to take
# apart than to receive, so the flood keeps its queue full even on a busy machine.
IGNORED_ARGUMENTS = 100
FRAMES_PER_SEND = 100


def say(text):
    print(text, flush=True)


def input_ended():
    readable, _, _ = select.select([sys.stdin], [], [], 0)
    return bool(readable) and not os.read(sys.stdin.fileno(), 4096)


def flood(pid, seconds, peers):
    # All connect before any floods: in a flood a datagram, the announce included, may be dropped.
    connections = []
    for _ in range(peers):
        connection = soak_client.connect(pid, random.getrandbits(63) | 1)
        if connection is None:
            say("ended: no answer to the announce")
            return 1
        connections.append(connection)

    request = soak_client.osc_message(ADDRESS, "get", *range(IGNORED_ARGUMENTS))
    chunk = soak_client.frame(request) * FRAMES_PER_SEND
    pending = {c.socket: memoryview(chunk) for c in connections}
    refused = set()
    sent = 0
    end = time.monotonic() + seconds
    why = "the time is up"
    try:
        while time.monotonic() < end:
            if input_ended():
                why = "its input ended"
                break
            waiting = 0
            for sock in pending:
                try:
                    count = sock.send(pending[sock])
                except BlockingIOError:
                    waiting += 1
                    if sock not in refused:
                        refused.add(sock)
                        if len(refused) == len(pending):
                            say("ahead after %d bytes" % sent)
                    continue
                sent += count
                pending[sock] = pending[sock][count:] or memoryview(chunk)
            if waiting == len(pending):
                select.select([], list(pending), [], 0.1)
    except OSError as error:
        why = "the application closed a connection (%s)" % errno.errorcode.get(error.errno, error.errno)
    finally:
        for connection in connections:
            connection.close()
    say("ended: %s, %d bytes sent" % (why, sent))
    return 0


def main(arguments):
    if len(arguments) not in (2, 3):
        print("\n".join(__doc__.splitlines()[2:3]), file=sys.stderr)
        return 2
    return flood(int(arguments[0]), float(arguments[1]), int(arguments[2]) if len(arguments) > 2 else 1)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
