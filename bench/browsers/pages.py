"""Pages for the browser benchmark and the local server that serves them.

Every page carries a run id. A light page reports its first painted frame
by fetching /painted?id=<run id> from a requestAnimationFrame callback after
its load event; the server notes the arrival time, which is the end of the
measured interval.
"""

import http.server
import threading
import time
import urllib.parse

REPORT_SCRIPT = """
<script>
addEventListener('load', () => requestAnimationFrame(() => {
  fetch('/painted?id=%(id)s', {cache: 'no-store'});
}));
</script>
"""

LIGHT_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>light %(id)s</title>
<style>body{font:16px sans-serif;margin:40px;color:#234}h1{color:#2a5caa}</style>
</head><body><h1>Light page</h1><p>A short paragraph of text and nothing else.</p>
""" + REPORT_SCRIPT + "</body></html>"


def heavy_page(run_id):
    """1000 styled elements and a canvas animation that runs for ever."""
    cells = "".join(
        '<div class="c c%d">%d</div>' % (i % 7, i) for i in range(1000))
    return """<!doctype html>
<html><head><meta charset="utf-8"><title>heavy %(id)s</title><style>
body{margin:0;font:11px sans-serif}
.c{display:inline-block;width:54px;height:22px;margin:2px;border-radius:4px;
   box-shadow:0 1px 3px rgba(0,0,0,.3);text-align:center;line-height:22px}
.c0{background:#e3efff}.c1{background:#ffe3e3}.c2{background:#e3ffe8}
.c3{background:#fff6d9}.c4{background:#efe3ff}.c5{background:#dff7f7}
.c6{background:linear-gradient(#fff,#cde)}
canvas{display:block}
</style></head><body>
<canvas id="cv" width="640" height="240"></canvas>%(cells)s
<script>
const cv = document.getElementById('cv'), g = cv.getContext('2d');
function frame(t) {
  g.fillStyle = '#102040'; g.fillRect(0, 0, 640, 240);
  for (let i = 0; i < 200; i++) {
    const a = t / 600 + i * 0.31;
    g.fillStyle = 'hsl(' + ((i * 7 + t / 20) %% 360) + ',80%%,60%%)';
    g.beginPath();
    g.arc(320 + Math.cos(a) * (40 + i), 120 + Math.sin(a * 1.3) * 100, 6, 0, 7);
    g.fill();
  }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>""" % {"cells": cells, "id": run_id} + REPORT_SCRIPT % {"id": run_id} + "</body></html>"


class PaintServer:
    """Serves /light and /heavy and records /painted reports by run id."""

    def __init__(self):
        self._painted = {}
        self._cond = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                url = urllib.parse.urlparse(self.path)
                run_id = urllib.parse.parse_qs(url.query).get("id", ["0"])[0]
                run_id = "".join(c for c in run_id if c.isalnum() or c in "-_")
                if url.path == "/painted":
                    server._report(run_id)
                    body, kind = b"ok", "text/plain"
                elif url.path == "/light":
                    body, kind = (LIGHT_PAGE % {"id": run_id}).encode(), "text/html"
                elif url.path == "/heavy":
                    body, kind = heavy_page(run_id).encode(), "text/html"
                else:
                    body, kind = b"", "text/plain"
                self.send_response(200 if body else 404)
                self.send_header("Content-Type", kind + "; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    @property
    def port(self):
        return self._httpd.server_address[1]

    def url(self, kind, run_id):
        return "http://127.0.0.1:%d/%s?id=%s" % (self.port, kind, run_id)

    def _report(self, run_id):
        with self._cond:
            self._painted.setdefault(run_id, time.monotonic())
            self._cond.notify_all()

    def wait_painted(self, run_id, timeout=30.0):
        """Monotonic time of the report for run_id, or None after timeout."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while run_id not in self._painted:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(left)
            return self._painted[run_id]

    def close(self):
        self._httpd.shutdown()
