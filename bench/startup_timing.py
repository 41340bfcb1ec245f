#!/usr/bin/env python3
"""Start-up, command-line and memory figures of the program.

Run under a display, e.g.:
  xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/startup_timing.py build-ui/bin

Prints, each the median of N runs in this one session:
  - launch to first report shown of the program (pluvexa-startup-probe, the program's own
    start-up code) and of a bare Qt window (bare-window-probe), and their ratio;
  - one pluvexa-calc report, whole process;
  - resident memory of the idle program window.
Every run gets its own HOME and TMPDIR, so no user file is touched.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

BIN = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
N = int(os.environ.get("RUNS", "15"))


def probe(name, env):
    e = dict(env)
    e["PLUVEXA_PROBE_T0_NS"] = str(time.time_ns())
    out = subprocess.run([os.path.join(BIN, name)], env=e, capture_output=True, text=True, timeout=60).stdout
    figures = {}
    for line in out.splitlines():
        key, value = line.split()
        figures[key] = float(value)
    return figures


def main():
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), TMPDIR=home,
                   XDG_RUNTIME_DIR=home)
        os.chmod(home, 0o700)
        program, bare, rss = [], [], []
        probe("pluvexa-startup-probe", env)  # warm the file cache once
        probe("bare-window-probe", env)
        for _ in range(N):  # interleaved, so both see the same machine load
            f = probe("pluvexa-startup-probe", env)
            program.append(f["first-report-ms"])
            rss.append(f["idle-rss-kb"] / 1024)
            bare.append(probe("bare-window-probe", env)["first-report-ms"])
        calc = []
        args = [os.path.join(BIN, "pluvexa-calc"), "--province", "广东", "--city", "广州-中心城区", "--P", "3"]
        subprocess.run(args, env=env, capture_output=True)
        for _ in range(N):
            t0 = time.perf_counter()
            r = subprocess.run(args, env=env, capture_output=True)
            calc.append((time.perf_counter() - t0) * 1000)
            if r.returncode != 0:
                sys.exit("pluvexa-calc failed: " + r.stderr.decode())
        p, b = statistics.median(program), statistics.median(bare)
        print(f"runs                          {N}")
        print(f"program launch->first report  {p:7.1f} ms (median; min {min(program):.1f}, max {max(program):.1f})")
        print(f"bare Qt window launch->shown  {b:7.1f} ms (median; min {min(bare):.1f}, max {max(bare):.1f})")
        print(f"ratio program/bare            {p / b:7.2f}")
        print(f"pluvexa-calc one report       {statistics.median(calc):7.1f} ms (median, whole process)")
        print(f"idle window resident memory   {statistics.median(rss):7.1f} MB (median)")


if __name__ == "__main__":
    main()
