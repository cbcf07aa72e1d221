"""The browsers under comparison: how to start each with a fresh profile
and how to ask a running one for a new tab (or a new window where it has
no tabs).

WebKit browsers run in two compositing modes: WebKit's default policy, and
with compositing off (WEBKIT_DISABLE_COMPOSITING_MODE=1, the "never"
acceleration policy), which dominates start time and memory on machines
without a GPU.
"""

import os
import shutil
import subprocess

NO_COMPOSITING = {"WEBKIT_DISABLE_COMPOSITING_MODE": "1"}

CHROMIUM_FLAGS = [
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic",
    "--password-store=basic", "--no-sandbox",
]


class Browser:
    def __init__(self, name, family, compositing, extra_env=None):
        self.name = name
        self.family = family
        self.compositing = compositing
        self.extra_env = dict(extra_env or {})

    def environment(self, home):
        env = dict(os.environ)
        for var in ("HOME",):
            env[var] = home
        env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        env["XDG_DATA_HOME"] = os.path.join(home, ".local/share")
        env["XDG_CACHE_HOME"] = os.path.join(home, ".cache")
        runtime = os.path.join(home, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env["XDG_RUNTIME_DIR"] = runtime
        env.update(self.extra_env)
        return env


class Surf(Browser):
    def start_argv(self, url, home):
        return ["surf", url]

    def new_tab(self, instance, url):
        # surf has no tabs: a new window is a new process.
        instance.spawn(["surf", url])


class Epiphany(Browser):
    def start_argv(self, url, home):
        return ["epiphany", "--profile=" + os.path.join(home, "epiphany"), url]

    def new_tab(self, instance, url):
        # A second start with the same profile hands the address to the
        # running instance, which opens it in a new tab.
        instance.spawn(self.start_argv(url, instance.home), track=False)


class Chromium(Browser):
    def start_argv(self, url, home):
        return ["chromium", "--user-data-dir=" + os.path.join(home, "chromium")] + \
            CHROMIUM_FLAGS + [url]

    def new_tab(self, instance, url):
        instance.spawn(self.start_argv(url, instance.home), track=False)


class Zorvage(Browser):
    def __init__(self, name, compositing, bin_dir, extra_env=None):
        super().__init__(name, "zorvage", compositing, extra_env)
        self.bin_dir = bin_dir

    def start_argv(self, url, home):
        return [os.path.join(self.bin_dir, "zorvage"), url]

    def new_tab(self, instance, url):
        # The same request other windows of the suite send to a main frame.
        window = subprocess.run(["xdotool", "search", "--class", "Plexoge_brevaltuno"],
                                capture_output=True, text=True, env=instance.env).stdout.split()
        instance.spawn([os.path.join(self.bin_dir, "zorvage-open-tab")] + window + [url],
                       track=False)


def available(bin_dir):
    """Every configuration whose program is installed."""
    found = []
    if os.path.exists(os.path.join(bin_dir, "zorvage")):
        found += [Zorvage("zorvage", True, bin_dir),
                  Zorvage("zorvage-nocomp", False, bin_dir, NO_COMPOSITING)]
    if shutil.which("surf"):
        found += [Surf("surf", "surf", True), Surf("surf-nocomp", "surf", False, NO_COMPOSITING)]
    if shutil.which("epiphany"):
        found += [Epiphany("epiphany", "epiphany", True),
                  Epiphany("epiphany-nocomp", "epiphany", False, NO_COMPOSITING)]
    if shutil.which("chromium"):
        found.append(Chromium("chromium", "chromium", True))
    return found
