"""A small WebSocket client of the tests' own, to speak to the server without a browser."""
import base64
import os
import socket
import struct


def request(host_port, path, headers=(), rcvbuf=None):
    """Opens a connection and sends a GET with the given extra header lines."""
    host, port = host_port.rsplit(":", 1)
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if rcvbuf is not None:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    s.settimeout(10)
    s.connect((host, int(port)))
    lines = ["GET %s HTTP/1.1" % path] + list(headers)
    s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
    return s


def read_head(s):
    """The status code and the headers (lower-case names) of a response."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1]) if lines and len(lines[0].split()) > 1 else 0
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return status, headers, rest


class WebSocket:
    def __init__(self, host_port, token, origin="default", rcvbuf=None):
        key = base64.b64encode(os.urandom(16)).decode()
        headers = ["Host: " + host_port, "Upgrade: websocket", "Connection: Upgrade",
                   "Sec-WebSocket-Key: " + key, "Sec-WebSocket-Version: 13"]
        if origin == "default":
            origin = "http://" + host_port
        if origin is not None:
            headers.append("Origin: " + origin)
        self.sock = request(host_port, "/ws?token=" + token, headers, rcvbuf)
        self.status, self.headers, self.buffer = read_head(self.sock)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("connection closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        """(opcode, payload) of the next message, its fragments joined; pings are answered."""
        message_opcode, message = None, b""
        while True:
            b0, b1 = self._read(2)
            length = b1 & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = b0 & 0x0F
            if opcode == 9:
                self._send(10, payload)
                continue
            if opcode >= 8:
                return opcode, payload
            if opcode != 0:
                message_opcode = opcode
            message += payload
            if b0 & 0x80:
                return message_opcode, message

    def _send(self, opcode, payload):
        mask = os.urandom(4)
        header = bytes([0x80 | opcode])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        else:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send_text(self, text):
        self._send(1, text.encode())

    def close(self):
        self.sock.close()
