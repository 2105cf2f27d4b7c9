#!/usr/bin/env python3
"""Serves the browser build on this machine: http://127.0.0.1:8080/ (HOST and PORT change that;
HOST=0.0.0.0 serves the local network too and prints this machine's addresses for a phone on it).

    scripts/serve.py [DIR]          DIR defaults to build/web

Every answer says "no-cache": the browser asks again each time, and the page's own ?v=BUILD names
keep builds apart.
"""

import fcntl
import functools
import http.server
import os
import socket
import struct
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("QUIET") != "1":
            super().log_message(format, *args)


def local_addresses():
    """This machine's IPv4 addresses other than loopback, read from its interfaces (nothing is sent)."""
    found = []
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        for _, name in socket.if_nameindex():
            try:
                packed = fcntl.ioctl(probe.fileno(), 0x8915, struct.pack("256s", name.encode()[:15]))  # SIOCGIFADDR
            except OSError:
                continue
            address = socket.inet_ntoa(packed[20:24])
            if not address.startswith("127."):
                found.append(address)
    finally:
        probe.close()
    return found


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit("serve: %s has no index.html; run make web first" % folder)
    host = os.environ.get("HOST", "127.0.0.1")
    port = int(os.environ.get("PORT", "8080"))
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=folder))
    port = server.server_address[1]
    if host in ("0.0.0.0", ""):
        addresses = local_addresses()
        print("Serving %s on http://127.0.0.1:%d/ and, for a phone on the same network:" % (folder, port))
        for address in addresses or ["(this machine has no network address besides 127.0.0.1)"]:
            print("  http://%s:%d/" % (address, port) if address[0].isdigit() else "  " + address)
        print("Over plain http a phone plays in full screen with touch and stored progress, but without "
              "offline play (no service worker outside https or this machine).")
    else:
        print("Serving %s on http://%s:%d/" % (folder, host, port))
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
