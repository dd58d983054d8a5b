#!/usr/bin/python3
"""A controller of the running application on loopback, for bench/soak.sh and the script tests.

    soak_client.py traffic PID STATUS_FILE [RATE]   OSC "set" and "get" until SIGTERM
    soak_client.py probe PID                        exits 0 once a "get" is answered
    soak_client.py set PID ADDRESS NAME VALUE       one "set"; exits 0 once its echo comes back
    soak_client.py ask PID ADDRESS ARGUMENT...      one OSC message; prints what comes back

It finds the application as a controller does: an announce datagram asking for a reply, sent to the
application's datagram port, is answered with the application's announce, which names its TCP port.
The ports of process PID are read from /proc, so another instance on the machine is never reached.
On TCP it announces itself, asks "info" for the parameters and their ranges, then sends "set" (in
range, out of range, numbers as text, text for numbers) and "get", RATE a second (default 4). After a
lost connection (the interface unplugged) it finds the application again.

The application sends every value to every connected peer alike, as address "set" name value: the
echo of an accepted "set", a change made in its window or on the interface, and the answer to "get",
which is every parameter of the address. So a "get" counts as answered once each parameter of its
address has come after it (see Questions); one that is not within ANSWER_TIMEOUT_S counts as
unanswered. The status file has a "key value" line for each count, written once a second.

Standard library only; talks to 127.0.0.1 and nowhere else.
"""

import json
import os
import random
import select
import signal
import socket
import struct
import sys
import time

HOST = "127.0.0.1"
MAGIC = 0x3E5B  # the discovery port, which also marks every TCP frame
ANNOUNCE = 100
OSC = 47
CONTROLLER_TYPE = 2
# Generous: under the sanitizers on a loaded machine the application's message thread can stall for
# seconds while its windows are rebuilt. The tests' shared time-out; an answer ends the wait at once.
ANSWER_TIMEOUT_S = 30.0
# How long the application is given to answer an announce, likewise.
ANNOUNCE_TIMEOUT_S = 30.0
# An address is asked about only once no "set" has gone to it for so long, so that no echo of one is
# still under way.
QUIET_S = 2.0
# How long the descriptions asked for with "info" are collected.
INFO_WAIT_S = 2.0
STATUS_INTERVAL_S = 1.0
# How long "set" looks for the application and then waits for the echo: a test's deadline, generous
# for a loaded machine under the sanitizers.
SET_TIMEOUT_S = 60.0
# How long "ask" goes on listening after the last message (or the request) before it ends.
ASK_QUIET_S = 1.0


# --- Encoding -----------------------------------------------------------------------------------


def osc_string(text):
    data = text.encode("utf-8") + b"\0"
    return data + b"\0" * (-len(data) % 4)


def osc_message(address, *arguments):
    tags, body = ",", b""
    for value in arguments:
        if isinstance(value, bool) or isinstance(value, int):
            tags += "i"
            body += struct.pack(">i", int(value))
        elif isinstance(value, float):
            tags += "f"
            body += struct.pack(">f", value)
        else:
            tags += "s"
            body += osc_string(str(value))
    return osc_string(address) + osc_string(tags) + body


def read_osc_string(data, offset):
    end = data.index(b"\0", offset)
    text = data[offset:end].decode("utf-8", "replace")
    return text, (end + 4) & ~3


def parse_osc(payload):
    """(address, [arguments]) or None."""
    try:
        address, offset = read_osc_string(payload, 0)
        tags, offset = read_osc_string(payload, offset)
        values = []
        for tag in tags[1:]:
            if tag == "i":
                values.append(struct.unpack_from(">i", payload, offset)[0])
                offset += 4
            elif tag == "f":
                values.append(struct.unpack_from(">f", payload, offset)[0])
                offset += 4
            elif tag == "s":
                text, offset = read_osc_string(payload, offset)
                values.append(text)
            elif tag == "b":
                size = struct.unpack_from(">i", payload, offset)[0]
                offset += 4 + size + (-size % 4)
                values.append(b"")
            else:
                return None
        return address, values
    except (ValueError, struct.error):
        return None


def announce_payload(sequence, udp_port, node_id, reply_requested):
    name = b"Soak controller\0"
    return (
        struct.pack(">BIBIdI", ANNOUNCE, 1, ANNOUNCE, sequence, 0.0, 0)
        + struct.pack(">IIQIQ", udp_port, 0, 0, CONTROLLER_TYPE, node_id)
        + struct.pack(">I", len(name))
        + name
        + bytes([1 if reply_requested else 0])
    )


def announced_tcp_port(payload):
    # Type, protocol, type, sequence, reserved double and word: 22 bytes; then UDP and TCP port.
    if len(payload) < 30 or payload[0] != ANNOUNCE:
        return None
    return struct.unpack_from(">I", payload, 26)[0]


def frame(payload):
    return struct.pack("<II", MAGIC, len(payload) + 8) + struct.pack(">II", len(payload), MAGIC) + payload


class Deframer:
    def __init__(self):
        self.buffer = b""

    def feed(self, data):
        self.buffer += data
        payloads = []
        while len(self.buffer) >= 8:
            magic, size = struct.unpack_from("<II", self.buffer, 0)
            if magic != MAGIC:
                raise ConnectionError("wrong magic number")
            if len(self.buffer) < 8 + size:
                break
            body = self.buffer[8 : 8 + size]
            self.buffer = self.buffer[8 + size :]
            if size >= 8:
                payloads.append(body[8:])
        return payloads


# --- Finding the application --------------------------------------------------------------------


def socket_inodes(pid):
    inodes = set()
    folder = "/proc/%d/fd" % pid
    for entry in os.listdir(folder):
        try:
            target = os.readlink(os.path.join(folder, entry))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    return inodes


def loopback_ports(table, inodes, listening_only):
    """Ports bound to 127.0.0.1 (or any address) by these sockets, from /proc/net/tcp or udp."""
    ports = []
    with open("/proc/net/" + table) as lines:
        next(lines)
        for line in lines:
            fields = line.split()
            address, port = fields[1].split(":")
            if fields[9] not in inodes or address not in ("0100007F", "00000000"):
                continue
            if listening_only and fields[3] != "0A":
                continue
            ports.append(int(port, 16))
    return ports


def find_application(pid, node_id):
    """The TCP port the application announced in answer to ours, or None."""
    inodes = socket_inodes(pid)
    listening = loopback_ports("tcp", inodes, True)
    if not listening:
        return None
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        udp.bind((HOST, 0))
        own_port = udp.getsockname()[1]
        message = announce_payload(random.randrange(1 << 31), own_port, node_id, True)
        # Only the datagram server reads; the other datagram sockets of the process drop it.
        for port in loopback_ports("udp", inodes, False):
            udp.sendto(message, (HOST, port))
        deadline = time.monotonic() + ANNOUNCE_TIMEOUT_S
        while time.monotonic() < deadline:
            ready, _, _ = select.select([udp], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            data, _ = udp.recvfrom(65536)
            port = announced_tcp_port(data)
            if port in listening:
                return port
    finally:
        udp.close()
    return None


class Connection:
    def __init__(self, port, node_id):
        self.socket = socket.create_connection((HOST, port), timeout=5)
        self.socket.setblocking(False)
        self.deframer = Deframer()
        self.send(announce_payload(0, 0, node_id, False))

    def send(self, payload):
        data = frame(payload)
        deadline = time.monotonic() + 5
        while data:
            _, writable, _ = select.select([], [self.socket], [], 0.5)
            if writable:
                data = data[self.socket.send(data) :]
            elif time.monotonic() > deadline:
                raise ConnectionError("the application takes nothing more")

    def send_osc(self, address, *arguments):
        self.send(osc_message(address, *arguments))

    def receive(self, wait_s):
        """OSC messages arrived within the wait, as (address, arguments)."""
        messages = []
        ready, _, _ = select.select([self.socket], [], [], wait_s)
        while ready:
            data = self.socket.recv(65536)
            if not data:
                raise ConnectionError("closed by the application")
            for payload in self.deframer.feed(data):
                if payload[:1] == b"/":
                    parsed = parse_osc(payload)
                    if parsed:
                        messages.append(parsed)
            ready, _, _ = select.select([self.socket], [], [], 0)
        return messages

    def close(self):
        self.socket.close()


def connect(pid, node_id):
    port = find_application(pid, node_id)
    return Connection(port, node_id) if port else None


# --- Parameters ---------------------------------------------------------------------------------


def learn_parameters(connection):
    """{address: {name: (minimum, maximum)}} from "info", as the application describes itself."""
    children = []
    for group in ("/input", "/mixer"):
        connection.send_osc(group, "info")
    deadline = time.monotonic() + INFO_WAIT_S
    while time.monotonic() < deadline:
        for address, values in connection.receive(0.2):
            if values[:1] == ["info"] and len(values) == 2 and address not in children:
                children.append(address)
    parameters = {}
    for child in children:
        connection.send_osc(child, "info")
    deadline = time.monotonic() + INFO_WAIT_S
    while time.monotonic() < deadline:
        for address, values in connection.receive(0.2):
            if values[:1] == ["info"] and len(values) >= 6:
                parameters.setdefault(address, {})[values[1]] = (values[3], values[4])
    return parameters


TEXTS = ["", "soak", "Mix ÄÖÜ", "x" * 300, "12", "-3.5", "1e1", "+4", " 7", "1,5", "nan", "inf", "0x10", "--1"]


def value_for(minimum, maximum):
    """A value for "set": in range most of the time, else out of range or text of any kind."""
    if isinstance(minimum, str):
        return random.choice([random.choice(TEXTS), random.randint(-5, 5), random.uniform(-1e3, 1e3)])
    kind = random.random()
    if kind < 0.5:
        if isinstance(minimum, int) and isinstance(maximum, int):
            return random.randint(minimum, maximum)
        return random.uniform(minimum, maximum)
    if kind < 0.65:
        return random.choice([minimum - random.uniform(0.1, 1e3), maximum + random.uniform(0.1, 1e3), 1e30,
                              -1e30, float("nan"), float("inf"), -(2**31), 2**31 - 1])
    if kind < 0.9:
        number = random.uniform(minimum - 10, maximum + 10)
        return random.choice(["%d" % number, "%.2f" % number, "%e" % number, "+%g" % abs(number)])
    return random.choice(TEXTS)


# --- Questions ----------------------------------------------------------------------------------


class Questions:
    """The bookkeeping of "get": one at a time, answered once every parameter of its address has
    come after it, unanswered after ANSWER_TIMEOUT_S.

    An echo of a "set" carries one parameter; the answer carries them all. While a "get" waits no
    "set" goes out, and only an address without a "set" in the last QUIET_S seconds is asked about,
    so no echoes under way can make up the answer. Times are time.monotonic() values, handed in."""

    def __init__(self, timeout_s=None, quiet_s=None):
        self.timeout_s = ANSWER_TIMEOUT_S if timeout_s is None else timeout_s
        self.quiet_s = QUIET_S if quiet_s is None else quiet_s
        self.last_set = {}  # address -> when a "set" last went to it
        self.address, self.asked_at, self.missing = None, 0.0, set()
        self.counts = {"asked": 0, "answered": 0, "unanswered": 0}
        self.longest_s = 0.0
        self.last_answer = None  # wall-clock time of the last answer

    def waiting(self):
        return self.address is not None

    def deadline(self):
        return self.asked_at + self.timeout_s

    def askable(self, addresses, now):
        if self.waiting():
            return []
        return [a for a in addresses if now - self.last_set.get(a, now - self.quiet_s) >= self.quiet_s]

    def set_sent(self, address, now):
        assert not self.waiting(), "no \"set\" goes out while a \"get\" waits"
        self.last_set[address] = now

    def asked(self, address, names, now):
        assert not self.waiting() and names
        self.address, self.asked_at, self.missing = address, now, set(names)
        self.counts["asked"] += 1

    def update(self, address, name, now):
        """A value the application sent; True when it completes the answer."""
        if address != self.address:
            return False
        self.missing.discard(name)
        if self.missing:
            return False
        self.counts["answered"] += 1
        self.longest_s = max(self.longest_s, now - self.asked_at)
        self.last_answer = time.time()
        self.address = None
        return True

    def expire(self, now):
        if self.waiting() and now >= self.deadline():
            self.counts["unanswered"] += 1
            self.address = None

    def forget(self):
        """The connection is lost, and the question with it: it counts neither way."""
        self.address = None
        self.last_set.clear()


# --- Commands -----------------------------------------------------------------------------------


def updates_in(messages):
    """(address, parameter name) of each value the application sent."""
    return [(address, values[1]) for address, values in messages if values[:1] == ["set"] and len(values) >= 3]


def traffic(pid, status_file, rate, stopping):
    """Runs until stopping() is true."""
    node_id = random.getrandbits(63) | 1
    counts = {"sent": 0, "connections": 0}
    questions = Questions()
    connection, parameters = None, {}
    next_status = 0.0

    def write_status(connected):
        lines = ["connected %d" % connected, "last_answer %.0f" % (questions.last_answer or 0)]
        lines += ["%s %d" % item for item in list(counts.items()) + list(questions.counts.items())]
        lines.append("longest_answer_ms %.0f" % (questions.longest_s * 1000))
        with open(status_file + ".new", "w") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(status_file + ".new", status_file)

    while not stopping():
        now = time.monotonic()
        if now >= next_status:
            write_status(connection is not None)
            next_status = now + STATUS_INTERVAL_S
        try:
            if connection is None:
                questions.forget()
                connection = connect(pid, node_id)
                if connection is None:
                    time.sleep(1)
                    continue
                counts["connections"] += 1
                parameters = learn_parameters(connection)
                if not parameters:
                    raise ConnectionError("no parameters described")

            now = time.monotonic()
            askable = questions.askable(parameters, now)
            if askable and random.random() < 0.3:
                address = random.choice(askable)
                connection.send_osc(address, "get")
                questions.asked(address, parameters[address], now)
            else:
                address = random.choice(list(parameters))
                name, (minimum, maximum) = random.choice(list(parameters[address].items()))
                connection.send_osc(address, "set", name, value_for(minimum, maximum))
                questions.set_sent(address, now)
            counts["sent"] += 1

            # Until the next message is due, and longer while a "get" waits for its answer.
            end = time.monotonic() + 1.0 / rate
            while not stopping():
                until = max(end, questions.deadline()) if questions.waiting() else end
                now = time.monotonic()
                if now >= until:
                    questions.expire(now)
                    break
                for address, name in updates_in(connection.receive(until - now)):
                    questions.update(address, name, time.monotonic())
        except (OSError, ConnectionError):
            if connection is not None:
                connection.close()
            connection = None
            time.sleep(0.5)
    write_status(connection is not None)
    if connection is not None:
        connection.close()


def probe(pid):
    """On a new connection, "info" and "get" for one address; 0 once a value has come for every
    parameter the description names. Nothing else talks to the application by then, so the values
    are the answer."""
    connection = connect(pid, random.getrandbits(63) | 1)
    if connection is None:
        print("no answer to the announce: the application is not reachable")
        return 1
    address = "/input/analogue01"
    described, answered = set(), set()
    try:
        connection.send_osc(address, "info")
        connection.send_osc(address, "get")
        deadline = time.monotonic() + ANSWER_TIMEOUT_S
        while time.monotonic() < deadline:
            messages = connection.receive(max(0.0, deadline - time.monotonic()))
            described.update(v[1] for a, v in messages if a == address and v[:1] == ["info"] and len(v) >= 6)
            answered.update(name for a, name in updates_in(messages) if a == address)
            if described and described <= answered:
                return 0
    except (OSError, ConnectionError) as error:
        print("connection lost: %s" % error)
        return 1
    finally:
        connection.close()
    print("a \"get\" went unanswered for %g s (described: %s; values come: %s)"
          % (ANSWER_TIMEOUT_S, ", ".join(sorted(described)) or "none", ", ".join(sorted(answered)) or "none"))
    return 1


def number_or_text(text):
    """A number given on the command line goes out as one; anything else as text."""
    try:
        return float(text)
    except ValueError:
        return text


def same_value(sent, echoed):
    """The echo carries the value sent: a number as the device keeps it (a float's 24 bits, a
    switch's whole number), text as it is."""
    if isinstance(sent, float):
        return isinstance(echoed, (int, float)) and abs(echoed - sent) <= 1e-4 * max(1.0, abs(sent))
    return echoed == sent


def set_value(pid, address, name, value):
    """One "set" of a parameter; 0 once the application's echo of that parameter with that value
    has come back. The application is looked for until the deadline: it may not listen yet."""
    deadline = time.monotonic() + SET_TIMEOUT_S
    node_id = random.getrandbits(63) | 1
    connection = None
    while connection is None:
        try:
            connection = connect(pid, node_id)
        except FileNotFoundError:
            print("process %d has ended" % pid)
            return 1
        if connection is None:
            if time.monotonic() >= deadline:
                print("no answer to the announce: the application is not reachable")
                return 1
            time.sleep(0.2)
    echoed = []
    try:
        connection.send_osc(address, "set", name, value)
        while time.monotonic() < deadline:
            for echo_address, values in connection.receive(max(0.0, deadline - time.monotonic())):
                if echo_address == address and values[:2] == ["set", name] and len(values) >= 3:
                    if same_value(value, values[2]):
                        return 0
                    echoed.append(values[2])
    except (OSError, ConnectionError) as error:
        print("connection lost: %s" % error)
        return 1
    finally:
        connection.close()
    print("no echo of %s %s = %r within %g s (values echoed: %s)"
          % (address, name, value, SET_TIMEOUT_S, ", ".join(map(repr, echoed)) or "none"))
    return 1


def typed(text):
    """A whole number given on the command line goes out as an int, another number as a float,
    anything else as text."""
    for kind in (int, float):
        try:
            return kind(text)
        except ValueError:
            pass
    return text


def shown(value):
    return json.dumps(value, ensure_ascii=False) if isinstance(value, str) else repr(value)


def ask(pid, address, arguments):
    """Sends one OSC message and prints every OSC message that comes back, one a line, until
    ASK_QUIET_S pass without one (and at least ASK_QUIET_S after sending)."""
    connection = connect(pid, random.getrandbits(63) | 1)
    if connection is None:
        print("no answer to the announce: the application is not reachable")
        return 1
    try:
        connection.send_osc(address, *[typed(a) for a in arguments])
        deadline = time.monotonic() + ASK_QUIET_S
        while time.monotonic() < deadline:
            for echo_address, values in connection.receive(max(0.0, deadline - time.monotonic())):
                print(" ".join([echo_address] + [shown(v) for v in values]))
                deadline = time.monotonic() + ASK_QUIET_S
    except (OSError, ConnectionError) as error:
        print("connection lost: %s" % error)
        return 1
    finally:
        connection.close()
    return 0


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "traffic":
        stop = []
        signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
        traffic(int(arguments[1]), arguments[2], float(arguments[3]) if len(arguments) > 3 else 4.0,
                lambda: bool(stop))
        return 0
    if len(arguments) == 2 and arguments[0] == "probe":
        return probe(int(arguments[1]))
    if len(arguments) == 5 and arguments[0] == "set":
        return set_value(int(arguments[1]), arguments[2], arguments[3], number_or_text(arguments[4]))
    if len(arguments) >= 4 and arguments[0] == "ask":
        return ask(int(arguments[1]), arguments[2], arguments[3:])
    print("\n".join(__doc__.splitlines()[2:6]), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
