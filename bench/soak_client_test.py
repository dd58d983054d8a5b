#!/usr/bin/python3
"""Checks of bench/soak_client.py: what it counts as the answer to "get", alone and against a
stand-in application on loopback that echoes every "set" and answers "get" fully, partly or not at
all. Standard library only: python3 bench/soak_client_test.py."""

import contextlib
import io
import math
import os
import select
import socket
import struct
import sys
import tempfile
import threading
import time
import unittest

# The source tree gets no cache folder.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak_client  # noqa: E402

INPUT = "/input/analogue01"
MIX = "/mixer/output/mix01"


class QuestionsTest(unittest.TestCase):
    def setUp(self):
        self.questions = soak_client.Questions(timeout_s=5.0, quiet_s=2.0)

    def test_answered_once_every_parameter_has_come_after_the_get(self):
        q = self.questions
        q.update(INPUT, "mute", 0.5)  # before the "get": not part of its answer
        q.asked(INPUT, ["gain", "mute"], 1.0)
        for address, name, at in [(INPUT, "gain", 1.1), (MIX, "mute", 1.2), (INPUT, "gain", 1.3)]:
            self.assertFalse(q.update(address, name, at), (address, name))
            self.assertTrue(q.waiting())
        self.assertTrue(q.update(INPUT, "mute", 1.4))
        self.assertFalse(q.waiting())
        self.assertEqual(q.counts, {"asked": 1, "answered": 1, "unanswered": 0})
        self.assertAlmostEqual(q.longest_s, 0.4)
        # A late value of the same address answers nothing more.
        self.assertFalse(q.update(INPUT, "gain", 1.5))
        self.assertEqual(q.counts["answered"], 1)

    def test_unanswered_once_past_the_time_out(self):
        q = self.questions
        q.asked(INPUT, ["gain"], 1.0)
        q.expire(5.9)
        self.assertTrue(q.waiting())
        q.expire(6.0)
        q.expire(7.0)
        self.assertFalse(q.waiting())
        self.assertEqual(q.counts, {"asked": 1, "answered": 0, "unanswered": 1})
        # The answer coming late does not count.
        self.assertFalse(q.update(INPUT, "gain", 7.5))
        self.assertEqual(q.counts["answered"], 0)

    def test_asks_one_at_a_time_and_only_about_addresses_left_alone(self):
        q = self.questions
        q.set_sent(INPUT, 10.0)
        self.assertEqual(q.askable([INPUT, MIX], 11.9), [MIX])
        self.assertEqual(q.askable([INPUT, MIX], 12.0), [INPUT, MIX])
        q.asked(MIX, ["level"], 12.0)
        self.assertEqual(q.askable([INPUT, MIX], 12.5), [])
        with self.assertRaises(AssertionError):
            q.set_sent(INPUT, 12.5)

    def test_a_lost_connection_drops_the_question_uncounted(self):
        q = self.questions
        q.set_sent(INPUT, 1.0)
        q.asked(MIX, ["level"], 1.5)
        q.forget()
        self.assertFalse(q.waiting())
        q.expire(100.0)
        self.assertEqual(q.counts, {"asked": 1, "answered": 0, "unanswered": 0})
        # A new connection reaches a new model: nothing is under way to it.
        self.assertEqual(q.askable([INPUT, MIX], 1.5), [INPUT, MIX])


class StandInApplication(threading.Thread):
    """Answers an announce datagram with an announce naming its TCP port; on TCP describes one
    input and one mix output, echoes each "set" to every connection (a number held to the
    parameter's range, and a switch's made whole, as the application does) and answers "get" with every parameter of the
    address, the first one only, or nothing."""

    PARAMETERS = {
        INPUT: [("gain", -10.0, 60.0), ("mute", 0, 1)],
        MIX: [("level", -80.0, 6.0), ("name", "", "")],
    }

    def __init__(self, answer):
        super().__init__(daemon=True)
        self.answer = answer
        self.running = True
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", 0))
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.connections = {}  # socket -> Deframer

    def stop(self):
        self.running = False
        self.join()
        for s in [self.udp, self.listener] + list(self.connections):
            s.close()

    def send_all(self, address, *arguments):
        for connection in self.connections:
            connection.sendall(soak_client.frame(soak_client.osc_message(address, *arguments)))

    def values_of(self, address):
        return [(name, 0 if isinstance(minimum, int) else "x" if isinstance(minimum, str) else 1.5)
                for name, minimum, _ in self.PARAMETERS[address]]

    def handle(self, connection, address, values):
        if values == ["info"] and address in ("/input", "/mixer"):
            for child in self.PARAMETERS:
                if child.startswith(address + "/"):
                    connection.sendall(soak_client.frame(soak_client.osc_message(child, "info", "a channel")))
        elif values == ["info"] and address in self.PARAMETERS:
            for name, minimum, maximum in self.PARAMETERS[address]:
                message = soak_client.osc_message(address, "info", name, name, minimum, maximum, 1)
                connection.sendall(soak_client.frame(message))
        elif values[:1] == ["set"] and len(values) == 3 and address in self.PARAMETERS:
            value = values[2]
            for name, minimum, maximum in self.PARAMETERS[address]:
                numeric = not isinstance(minimum, str) and isinstance(value, (int, float)) and math.isfinite(value)
                if name == values[1] and numeric:
                    value = min(max(value, minimum), maximum)
                    if isinstance(minimum, int) and isinstance(maximum, int):
                        value = int(value)
            self.send_all(address, "set", values[1], value)
        elif values == ["get"] and address in self.PARAMETERS:
            answer = {"every": self.values_of(address), "first": self.values_of(address)[:1]}.get(self.answer, [])
            for name, value in answer:
                self.send_all(address, "set", name, value)

    def run(self):
        while self.running:
            ready, _, _ = select.select([self.udp, self.listener] + list(self.connections), [], [], 0.05)
            for s in ready:
                if s is self.udp:
                    data, sender = self.udp.recvfrom(65536)
                    if data[:1] == bytes([soak_client.ANNOUNCE]):
                        reply = struct.pack(">BIBIdI", soak_client.ANNOUNCE, 1, soak_client.ANNOUNCE, 0, 0.0, 0)
                        reply += struct.pack(">II", self.udp.getsockname()[1], self.listener.getsockname()[1])
                        self.udp.sendto(reply, sender)
                elif s is self.listener:
                    self.connections[self.listener.accept()[0]] = soak_client.Deframer()
                else:
                    try:
                        data = s.recv(65536)
                    except OSError:
                        data = b""  # reset by the controller, which leaves with answers unread
                    if not data:
                        del self.connections[s]
                        s.close()
                        continue
                    for payload in self.connections[s].feed(data):
                        parsed = soak_client.parse_osc(payload) if payload[:1] == b"/" else None
                        if parsed:
                            self.handle(s, *parsed)


def read_status(path):
    try:
        with open(path) as lines:
            return {key: float(value) for key, value in (line.split() for line in lines)}
    except FileNotFoundError:
        return {}


class AgainstAStandInTest(unittest.TestCase):
    """The controller's count of answers against an application that echoes every "set"."""

    SETTLED = 3  # questions answered or given up before a run ends
    # Short times, so that a run takes a second or two.
    TIMES = {"QUIET_S": 0.1, "INFO_WAIT_S": 0.2, "STATUS_INTERVAL_S": 0.05}
    # The waits for an answer, short only where no answer can come: one that does may be held up
    # on a loaded machine, and ends its wait at once when it comes.
    WAITS_FOR_NONE = {"ANSWER_TIMEOUT_S": 0.3, "SET_TIMEOUT_S": 0.5}

    def setUp(self):
        names = list(self.TIMES) + list(self.WAITS_FOR_NONE)
        self.saved = {name: getattr(soak_client, name) for name in names}
        for name, value in self.TIMES.items():
            setattr(soak_client, name, value)
        self.folder = tempfile.TemporaryDirectory()

    def answer_comes(self, comes):
        for name, short in self.WAITS_FOR_NONE.items():
            setattr(soak_client, name, self.saved[name] if comes else short)

    def tearDown(self):
        for name, value in self.saved.items():
            setattr(soak_client, name, value)
        self.folder.cleanup()

    def traffic_against(self, answer):
        application = StandInApplication(answer)
        application.start()
        status_file = os.path.join(self.folder.name, "status-" + answer)
        deadline = time.monotonic() + 60

        def stopping():
            status = read_status(status_file)
            return status.get("answered", 0) + status.get("unanswered", 0) >= self.SETTLED or time.monotonic() > deadline

        try:
            # The stand-in runs in this process, so the controller finds it through this process's sockets.
            soak_client.traffic(os.getpid(), status_file, 20, stopping)
            return read_status(status_file)
        finally:
            application.stop()

    def test_gets_answered_in_full_count_as_answered(self):
        self.answer_comes(True)
        status = self.traffic_against("every")
        self.assertGreaterEqual(status["answered"], self.SETTLED, status)
        self.assertEqual(status["unanswered"], 0, status)
        self.assertGreater(status["sent"], status["asked"], status)

    def test_echoes_and_lone_values_answer_no_get(self):
        self.answer_comes(False)
        for answer in ("nothing", "first"):
            with self.subTest(answer=answer):
                status = self.traffic_against(answer)
                self.assertEqual(status["answered"], 0, status)
                self.assertGreaterEqual(status["unanswered"], self.SETTLED, status)

    def test_probe(self):
        for answer, expected in (("every", 0), ("first", 1), ("nothing", 1)):
            with self.subTest(answer=answer):
                self.answer_comes(expected == 0)
                application = StandInApplication(answer)
                application.start()
                try:
                    self.assertEqual(soak_client.probe(os.getpid()), expected)
                finally:
                    application.stop()

    def test_set_waits_for_the_echo_of_that_value(self):
        application = StandInApplication("nothing")
        application.start()
        try:
            for address, name, value, expected in (
                (INPUT, "gain", 41.0, 0),
                (INPUT, "mute", 1.0, 0),  # a switch echoes a whole number
                (MIX, "name", "Drums", 0),
                (INPUT, "gain", 100.0, 1),  # held to the range: the echo says 60
                ("/input/analogue02", "gain", 41.0, 1),  # no such input: nothing comes back
            ):
                with self.subTest(address=address, name=name, value=value):
                    self.answer_comes(expected == 0)
                    self.assertEqual(soak_client.set_value(os.getpid(), address, name, value), expected)
        finally:
            application.stop()

    def test_ask_prints_every_message_that_comes_back_with_its_types(self):
        application = StandInApplication("every")
        application.start()
        try:
            for address, arguments, expected in (
                (INPUT, ["info"], ['/input/analogue01 "info" "gain" "gain" -10.0 60.0 1',
                                   '/input/analogue01 "info" "mute" "mute" 0 1 1']),
                ("/mixer", ["info"], ['/mixer/output/mix01 "info" "a channel"']),
                # Whole numbers go out as ints, other numbers as floats, the rest as text.
                (INPUT, ["set", "gain", "100"], ['/input/analogue01 "set" "gain" 60.0']),
                (INPUT, ["set", "mute", "1"], ['/input/analogue01 "set" "mute" 1']),
                (MIX, ["set", "name", "Drums 2"], ['/mixer/output/mix01 "set" "name" "Drums 2"']),
                (MIX, ["get"], ['/mixer/output/mix01 "set" "level" 1.5', '/mixer/output/mix01 "set" "name" "x"']),
                ("/nothing", ["get"], []),
            ):
                with self.subTest(address=address, arguments=arguments):
                    printed = io.StringIO()
                    with contextlib.redirect_stdout(printed):
                        self.assertEqual(soak_client.ask(os.getpid(), address, arguments), 0)
                    self.assertEqual(printed.getvalue().splitlines(), expected)
        finally:
            application.stop()


if __name__ == "__main__":
    unittest.main()
