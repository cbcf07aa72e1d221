"""Process-tree bookkeeping for the browser benchmark.

Each browser instance is started in a session of its own; everything it
spawns (page hosts, WebKit's web and network processes, Chromium's helpers)
stays in that session, so the session id finds the whole tree for memory
sums and for the final kill.
"""

import os
import signal
import subprocess
import time


def _stat_fields(pid):
    with open("/proc/%d/stat" % pid) as f:
        text = f.read()
    # The command name is in parentheses and may hold spaces.
    return text[text.rindex(")") + 2:].split()


def pids_in_sessions(sids):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if int(_stat_fields(int(entry))[3]) in sids:
                found.append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    return found


def pss_kib(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Instance:
    """One running browser: its sessions, its home, its start time."""

    def __init__(self, argv, env, home):
        self.home = home
        self.env = env
        self.sids = set()
        self.started = time.monotonic()
        self.spawn(argv)

    def spawn(self, argv, track=True):
        """Starts argv with this instance's environment; its tree counts as ours."""
        proc = subprocess.Popen(argv, env=self.env, start_new_session=True,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        if track:
            self.sids.add(proc.pid)
        return proc

    def pss_mib(self):
        return sum(pss_kib(p) for p in pids_in_sessions(self.sids)) / 1024.0

    def kill(self):
        for _ in range(3):
            pids = pids_in_sessions(self.sids)
            if not pids:
                return
            for pid in pids:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            time.sleep(0.2)
            for pid in pids:
                try:
                    os.waitpid(pid, os.WNOHANG)
                except OSError:
                    pass
