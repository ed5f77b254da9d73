#!/usr/bin/env python3
"""A far end for the monitor's tests: a pseudo-terminal that sends back every byte it
receives. Prints the device path, then echoes until the given seconds have passed."""
import os
import select
import sys
import time
import tty

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
master, slave = os.openpty()
tty.setraw(slave)
print(os.ttyname(slave), flush=True)
end = time.monotonic() + seconds
while time.monotonic() < end:
    ready, _, _ = select.select([master], [], [], 0.1)
    if ready:
        try:
            os.write(master, os.read(master, 4096))
        except OSError:
            time.sleep(0.05)  # nobody has the device open yet
