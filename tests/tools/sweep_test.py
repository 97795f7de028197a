#!/usr/bin/python3
"""tools/sweep over a Dask cluster of this machine: a scheduler and two worker processes started
here, the sweep's shards run on them, and the merged lines are byte for byte those of one
`tilechase simulate` on one machine. Skipped (exit 77) when python3-distributed is missing."""

import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tilechase")
SIMULATE = ["--custom", "--side", "neighbor", "--runners", "3", "--matches", "9", "--seed", "4242"]

try:
    from distributed import LocalCluster
except ImportError:
    print("python3-distributed is not installed")
    sys.exit(77)


def split(text):
    lines = text.splitlines(keepends=True)
    assert lines and lines[-1].startswith('{"summary"'), text
    return "".join(lines[:-1]), json.loads(lines[-1])["summary"]


def main():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    one = subprocess.run([BINARY, "simulate", *SIMULATE], capture_output=True, text=True, check=True, env=env)
    one_lines, one_summary = split(one.stdout)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      scheduler_port=0) as cluster:
        workers = cluster.scheduler_info["workers"]
        assert len(workers) == 2, workers
        for shards in ("4", "2"):
            swept = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "sweep"), "lines", "--scheduler",
                                    cluster.scheduler_address, "--shards", shards, "--bin", BINARY, "--", *SIMULATE],
                                   capture_output=True, text=True, env=env)
            assert swept.returncode == 0, swept.stderr
            lines, summary = split(swept.stdout)
            assert lines == one_lines, f"{shards} shards:\n{lines}\n---\n{one_lines}"
            for key in ("matches", "wins", "losses", "stalls", "meanGameSeconds"):
                assert summary[key] == one_summary[key], (key, summary, one_summary)
    # Without a scheduler it runs here, as simulate always has.
    local = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "sweep"), "lines", "--bin", BINARY, "--",
                            *SIMULATE], capture_output=True, text=True, env=env, check=True)
    assert split(local.stdout)[0] == one_lines
    print("the sharded sweep printed the lines of the one-machine sweep")


if __name__ == "__main__":
    main()
