#!/usr/bin/env python3
"""A loopback SMTP server for the mail tests: STARTTLS required, AUTH LOGIN/PLAIN, every message
taken stored as a file. Prints "READY <port>" once it listens and runs until stdin closes.

usage: smtp_server.py MODE FOLDER CERT KEY USER PASSWORD
MODE: ok, refuse-rcpt, refuse-data, refuse-auth, no-starttls, silent
Nothing of a login is written but the mark that a login came ("auth" in FOLDER/events).
"""
import logging
import os
import socket
import ssl
import sys
import threading
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    mode, folder, cert, key, user, password = sys.argv[1:7]
    events = os.path.join(folder, "events")

    def note(what):
        with open(events, "a") as f:
            f.write(what + "\n")

    port = free_port()
    if mode == "silent":
        server = socket.socket()
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", port))
        server.listen(5)
        held = []

        def accept():
            while True:
                try:
                    conn, _ = server.accept()
                except OSError:
                    return
                held.append(conn)
                note("connect")

        threading.Thread(target=accept, daemon=True).start()
    else:
        from aiosmtpd.controller import Controller
        from aiosmtpd.smtp import AuthResult, LoginPassword

        class Handler:
            count = 0

            async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
                if mode == "refuse-rcpt":
                    return "550 5.1.1 Recipient refused"
                envelope.rcpt_tos.append(address)
                return "250 OK"

            async def handle_DATA(self, server, session, envelope):
                if mode == "refuse-data":
                    return "554 5.7.1 Message refused"
                Handler.count += 1
                name = os.path.join(folder, "message-%d.eml" % Handler.count)
                with open(name + ".part", "wb") as f:
                    f.write(envelope.original_content)
                os.rename(name + ".part", name)
                note("from " + envelope.mail_from)
                note("to " + ",".join(envelope.rcpt_tos))
                return "250 OK"

        def authenticator(server, session, envelope, mechanism, auth_data):
            note("auth")
            if mode == "refuse-auth" or not isinstance(auth_data, LoginPassword):
                return AuthResult(success=False, handled=False)
            ok = auth_data.login.decode() == user and auth_data.password.decode() == password
            return AuthResult(success=ok, handled=False)

        context = None
        if mode != "no-starttls":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(cert, key)
        controller = Controller(
            Handler(), hostname="127.0.0.1", port=port, tls_context=context,
            require_starttls=context is not None, auth_required=True,
            auth_require_tls=context is not None, authenticator=authenticator)
        controller.start()
    print("READY %d" % port, flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
