#!/usr/bin/env python3
"""A local web server for the cross-promotion tests, on 127.0.0.1 only.

At start it makes a throwaway certificate authority with the openssl command, signs a
certificate for 127.0.0.1 with it, and makes a second, self-signed one that nothing trusts.
It serves HTTPS with the first (the "https" port), HTTPS with the second ("untrusted"),
and plain HTTP ("http"), and HTTPS with certificates that fail in one way each: signed by the
authority but expired ("expired") or made out to another name ("mismatch"), or signed by an
authority nobody trusts ("unknown-issuer"). Then it prints one JSON line with the ports, a port
where nothing listens ("refused") and the authority's PEM file ("ca"). It serves until its
standard input closes.

Paths:
  /c/NAME[/PARAM]/cp/xmls/googlecpads.xml   the catalogue NAME.xml (WORK/catalogues/, else
                                            the fixtures), with {base}
                                            (this https server), {http} and {param} filled in
  /img/WxH.png                              a PNG of W x H pixels
  /img/photo.jpg                            the JPEG fixture
  /h/BEHAVIOUR/...                          a broken or hostile server (see HOSTILE below)
"""
import http.server
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib

FIXTURES = sys.argv[1]
WORK = sys.argv[2]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, cwd=WORK,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates():
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]

    def write(name, text):
        with open(os.path.join(WORK, name), "w") as f:
            f.write(text)

    def authority(name, subject):
        openssl("req", "-x509", *ec, "-keyout", name + ".key", "-out", name + ".pem", "-days", "2",
                "-subj", subject, "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")

    def extensions(name, alt_name):
        write(name + ".ext", f"subjectAltName={alt_name}\nextendedKeyUsage=serverAuth\n"
                             "basicConstraints=CA:FALSE\n")

    def signed(name, subject, ca, ext):
        openssl("req", *ec, "-keyout", name + ".key", "-out", name + ".csr", "-subj", subject)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", ext + ".ext")

    authority("ca", "/CN=DovovOzuzu test authority")
    extensions("server", "IP:127.0.0.1")
    signed("server", "/CN=127.0.0.1", "ca", "server")
    openssl("req", "-x509", *ec, "-keyout", "stranger.key", "-out", "stranger.pem", "-days", "2",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1")
    # Made out to another name by the trusted authority.
    extensions("mismatch", "DNS:elsewhere.example")
    signed("mismatch", "/CN=elsewhere.example", "ca", "mismatch")
    # For the right name, by an authority that nothing trusts.
    authority("other-ca", "/CN=Nobody's authority")
    signed("unknown-issuer", "/CN=127.0.0.1", "other-ca", "server")
    # By the trusted authority for the right name, valid for one day in 2020: `openssl ca` is
    # the command that takes the dates.
    write("ca.cnf", "[ca]\ndefault_ca = test\n[test]\ndatabase = index.txt\nnew_certs_dir = .\n"
                    "serial = serial\ndefault_md = sha256\npolicy = any\n[any]\ncommonName = supplied\n")
    write("index.txt", "")
    write("serial", "1000\n")
    openssl("req", *ec, "-keyout", "expired.key", "-out", "expired.csr", "-subj", "/CN=127.0.0.1")
    openssl("ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key",
            "-in", "expired.csr", "-out", "expired.pem", "-notext", "-extfile", "server.ext",
            "-startdate", "20200101000000Z", "-enddate", "20200102000000Z")


def png(width, height, rgb=(40, 160, 220), ihdr_only=False):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    if ihdr_only:
        # A header that claims the size, and a little compressed data that does not.
        return head + chunk(b"IDAT", zlib.compress(b"\0" * 4096)) + chunk(b"IEND", b"")
    row = b"\0" + bytes(rgb) * width
    return head + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b"")


def big_catalogue(entries):
    ads = "".join(f"<ad><identifier>com.example.app{i}</identifier>"
                  f"<imagelink>https://127.0.0.1/img/8x8.png</imagelink>"
                  f"<storelink>market://details?id=com.example.app{i}</storelink></ad>"
                  for i in range(entries))
    return f"<catalogue><bannericonads>{ads}</bannericonads></catalogue>".encode()


PORTS = {}


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body, kind="application/octet-stream", length=None):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        try:
            if parts[0] == "c" and len(parts) >= 2:
                return self.catalogue(parts)
            if parts[0] == "img" and len(parts) == 2:
                return self.image(parts[1])
            if parts[0] == "h" and len(parts) >= 2:
                return HOSTILE.get(parts[1], Handler.missing)(self)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            return
        return self.missing()

    def missing(self):
        self.send(404, b"not here", "text/plain")

    def catalogue(self, parts):
        name = parts[1]
        param = parts[2] if len(parts) > 2 and parts[2] != "cp" else ""
        # The tests write their catalogues next to the certificates; committed ones are
        # fixtures.
        path = os.path.join(WORK, "catalogues", name + ".xml")
        if not os.path.isfile(path):
            path = os.path.join(FIXTURES, name + ".xml")
        if not name.replace("-", "").replace("_", "").isalnum() or not os.path.isfile(path):
            return self.missing()
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        text = (text.replace("{base}", f"https://127.0.0.1:{PORTS['https']}")
                    .replace("{http}", f"http://127.0.0.1:{PORTS['http']}")
                    .replace("{param}", param))
        self.send(200, text.encode(), "application/xml")

    def image(self, name):
        if name == "photo.jpg":
            with open(os.path.join(FIXTURES, "photo.jpg"), "rb") as f:
                return self.send(200, f.read(), "image/jpeg")
        if name.endswith(".png") and "x" in name:
            w, h = (int(v) for v in name[:-4].split("x"))
            if 0 < w <= 2048 and 0 < h <= 2048:
                return self.send(200, png(w, h, (w * 7 % 256, h * 5 % 256, 200)), "image/png")
        return self.missing()

    # ----- hostile behaviours -----

    def trickle(self):
        self.send_response(200)
        self.end_headers()
        for _ in range(60):
            self.wfile.write(b"<")
            self.wfile.flush()
            time.sleep(1)

    def stall(self):
        time.sleep(30)

    def endless(self):
        self.send_response(200)
        self.end_headers()
        chunk = b"<ad>" * 16384
        deadline = time.time() + 60
        while time.time() < deadline:
            self.wfile.write(chunk)

    def lying_length(self):
        self.send_response(200)
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write(png(8, 8)[:100])
        self.wfile.flush()

    def truncated(self):
        whole = png(64, 64)
        self.send(200, whole[: len(whole) // 2], "image/png")

    def not_image(self):
        self.send(200, b"<html>this is not a picture</html>", "image/png")

    def huge_pixels(self):
        self.send(200, png(50000, 50000, ihdr_only=True), "image/png")

    def huge_catalogue(self):
        self.send(200, big_catalogue(20000), "application/xml")

    def giant_header(self):
        # One header line past any client's limit for a line (libcurl's is 100 KiB).
        self.send_response(200)
        self.send_header("X-Padding", "p" * 200000)
        self.end_headers()
        self.wfile.write(b"<catalogue/>")

    def malformed(self):
        self.send(200, b"<catalogue><bannericonads><ad><identifier>x</identifier>",
                  "application/xml")


HOSTILE = {
    "redirect-http": lambda h: h.redirect(f"http://127.0.0.1:{PORTS['http']}/img/8x8.png"),
    "redirect-file": lambda h: h.redirect("file:///etc/passwd"),
    "redirect-ok": lambda h: h.redirect("/img/8x8.png"),
    "loop": lambda h: h.redirect(h.path),
    "trickle": Handler.trickle,
    "stall": Handler.stall,
    "endless": Handler.endless,
    "lying-length": Handler.lying_length,
    "truncated": Handler.truncated,
    "not-image": Handler.not_image,
    "huge-pixels": Handler.huge_pixels,
    "huge-catalogue": Handler.huge_catalogue,
    "malformed": Handler.malformed,
    "giant-header": Handler.giant_header,
    "404": Handler.missing,
}


def serve(name, certificate=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(WORK, certificate + ".pem"),
                                os.path.join(WORK, certificate + ".key"))
        server.socket = context.wrap_socket(server.socket, server_side=True)
    PORTS[name] = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    make_certificates()
    servers = [serve("https", "server"), serve("untrusted", "stranger"), serve("http"),
               serve("expired", "expired"), serve("mismatch", "mismatch"),
               serve("unknown-issuer", "unknown-issuer")]
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    PORTS["refused"] = closed.getsockname()[1]
    closed.close()  # nothing listens there now
    print(json.dumps({**PORTS, "ca": os.path.join(WORK, "ca.pem")}), flush=True)
    sys.stdin.read()
    for server in servers:
        server.shutdown()


if __name__ == "__main__":
    main()
