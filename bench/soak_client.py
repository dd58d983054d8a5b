#!/usr/bin/python3
"""A controller of the running application on loopback, for bench/soak.sh.

    soak_client.py traffic PID STATUS_FILE [RATE]   OSC "set" and "get" until SIGTERM
    soak_client.py probe PID                        exits 0 once a "get" is answered

It finds the application as a controller does: an announce datagram asking for a reply, sent to the
application's datagram port, is answered with the application's announce, which names its TCP port.
The ports of process PID are read from /proc, so another instance on the machine is never reached.
On TCP it announces itself, asks "info" for the parameters and their ranges, then sends "set" (in
range, out of range, numbers as text, text for numbers) and "get", RATE a second (default 4). After a
lost connection (the interface unplugged) it finds the application again.

Standard library only; talks to 127.0.0.1 and nowhere else.
"""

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
ANSWER_TIMEOUT_S = 5.0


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


def find_application(pid, node_id, timeout_s=3.0):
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
        deadline = time.monotonic() + timeout_s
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
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        for address, values in connection.receive(0.2):
            if values[:1] == ["info"] and len(values) == 2 and address not in children:
                children.append(address)
    parameters = {}
    for child in children:
        connection.send_osc(child, "info")
    deadline = time.monotonic() + 2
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


# --- Commands -----------------------------------------------------------------------------------


def traffic(pid, status_file, rate):
    node_id = random.getrandbits(63) | 1
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    counts = {"sent": 0, "answered": 0, "unanswered": 0, "connections": 0}
    last_answer = time.time()
    pending = {}  # address of a "get" -> when it was sent
    connection, parameters = None, {}
    next_status = 0.0

    def write_status(connected):
        with open(status_file + ".new", "w") as out:
            out.write("connected %d\nlast_answer %.0f\n" % (connected, last_answer))
            for key, value in counts.items():
                out.write("%s %d\n" % (key, value))
        os.replace(status_file + ".new", status_file)

    while not stopping:
        now = time.monotonic()
        if now >= next_status:
            write_status(connection is not None)
            next_status = now + 1
        try:
            if connection is None:
                pending.clear()
                connection = connect(pid, node_id)
                if connection is None:
                    time.sleep(1)
                    continue
                counts["connections"] += 1
                parameters = learn_parameters(connection)
                if not parameters:
                    raise ConnectionError("no parameters described")

            address = random.choice(list(parameters))
            if random.random() < 0.3:
                connection.send_osc(address, "get")
                pending.setdefault(address, time.monotonic())
            else:
                name, (minimum, maximum) = random.choice(list(parameters[address].items()))
                connection.send_osc(address, "set", name, value_for(minimum, maximum))
            counts["sent"] += 1

            end = time.monotonic() + 1.0 / rate
            while time.monotonic() < end:
                for answered, values in connection.receive(max(0.0, end - time.monotonic())):
                    if values[:1] == ["set"] and answered in pending:
                        del pending[answered]
                        counts["answered"] += 1
                        last_answer = time.time()
            for address, sent in list(pending.items()):
                if time.monotonic() - sent > ANSWER_TIMEOUT_S:
                    del pending[address]
                    counts["unanswered"] += 1
        except (OSError, ConnectionError):
            if connection is not None:
                connection.close()
            connection = None
            time.sleep(0.5)
    write_status(connection is not None)


def probe(pid):
    """One "get" on a new connection; 0 when answered within the time-out."""
    connection = connect(pid, random.getrandbits(63) | 1)
    if connection is None:
        print("no answer to the announce: the application is not reachable")
        return 1
    try:
        connection.send_osc("/input/analogue01", "get")
        deadline = time.monotonic() + ANSWER_TIMEOUT_S
        while time.monotonic() < deadline:
            for address, values in connection.receive(0.2):
                if address == "/input/analogue01" and values[:1] == ["set"]:
                    return 0
    except (OSError, ConnectionError) as error:
        print("connection lost: %s" % error)
        return 1
    finally:
        connection.close()
    print("a \"get\" went unanswered for %.0f s" % ANSWER_TIMEOUT_S)
    return 1


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "traffic":
        traffic(int(arguments[1]), arguments[2], float(arguments[3]) if len(arguments) > 3 else 4.0)
        return 0
    if len(arguments) == 2 and arguments[0] == "probe":
        return probe(int(arguments[1]))
    print("\n".join(__doc__.splitlines()[2:4]), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
