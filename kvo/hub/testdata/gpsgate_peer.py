#!/usr/bin/env python3
"""Plays the position-sharing service for one client on loopback.

Usage: gpsgate_peer.py USER PASSWORD

Prints the port it listens on (127.0.0.1 only), then, as the client does
its part: "login ok", "sent" once two buddies' positions went out, "pings N"
with "rmc LAT LON SOG COG" once the own position arrived (read with
pynmea2, an independent parser), and "closed" after it hung up. Any
departure from the protocol prints "fail: ..." and ends. Every wait is
bounded.
"""
import functools
import socket
import sys

import pynmea2


def checksum(body):
    return "%02X" % functools.reduce(lambda a, c: a ^ ord(c), body, 0)


def encoded(password):
    # The service's documented transform: read backwards, each digit and
    # letter mirrored within its class, letters changing case.
    out = []
    for c in reversed(password):
        if c.isdigit():
            out.append(chr(ord("9") - (ord(c) - ord("0"))))
        elif "a" <= c <= "z":
            out.append(chr(ord("Z") - (ord(c) - ord("a"))))
        elif "A" <= c <= "Z":
            out.append(chr(ord("z") - (ord(c) - ord("A"))))
    return "".join(out)


def sentence(body):
    return ("$" + body + "*" + checksum(body) + "\r\n").encode("ascii")


def fail(why):
    print("fail: " + why, flush=True)
    sys.exit(1)


def main():
    user, password = sys.argv[1], sys.argv[2]
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(20)
    print(server.getsockname()[1], flush=True)
    conn, _ = server.accept()
    conn.settimeout(20)
    lines = conn.makefile("rb")

    def line():
        text = lines.readline(1000).decode("ascii", "replace")
        if not text.endswith("\r\n"):
            fail("no line: %r" % text)
        return text[:-2]

    def checked(text):
        body, _, given = text[1:].partition("*")
        if given != checksum(body):
            fail("checksum of %r" % text)
        return body

    login = checked(line()).split(",")
    if login[:2] != ["FRLIN", ""] or login[2] != user or login[3] != encoded(password):
        fail("login %r" % login)
    print("login ok", flush=True)
    if checked(line()) != "FRRDT,_buddies,10.0":
        fail("no buddy request")
    conn.sendall(
        sentence("FRSES,1,00000000")
        + sentence("FRPOS,5130.000,N,00005.000,W,12.0,4.5,90.0,010726,120000.00,Tern")
        + sentence("FRPOS,5131.000,N,00006.000,W,0.0,0.0,0.0,010726,120001.00,Skua")
        + sentence("FRRMC,=,2,1")
    )
    print("sent", flush=True)

    pings = 0
    while True:
        text = line()
        body = checked(text)
        if body == "FRPNG":
            pings += 1
            continue
        rmc = pynmea2.parse(text)
        if rmc.sentence_type != "RMC" or rmc.status != "A":
            fail("unexpected %r" % text)
        print("pings %d" % pings, flush=True)
        print(
            "rmc %.5f %.5f %.1f %.1f" % (rmc.latitude, rmc.longitude, rmc.spd_over_grnd, rmc.true_course),
            flush=True,
        )
        break
    conn.close()
    server.close()
    print("closed", flush=True)


if __name__ == "__main__":
    main()
