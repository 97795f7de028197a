"""Runs `tilechase simulate` on this machine or, sharded, on a Dask cluster.

A sweep of M matches split into N shards: shard K plays the matches i with i mod N = K
(`simulate --shard K/N`), with the same seeds and the same lines as the whole run. The lines of
the shards are merged back in match order, so the result is byte for byte what one machine
prints, and the summary line is recomputed from them as `simulate` computes it (its wall time is
the sweep's own).
"""

import json
import math
import os
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BINARY = os.path.join(ROOT, "build", "tilechase")


def run_shard(binary, args, shard, shards):
    """On a worker: one shard of the sweep; returns its match lines (the summary left out)."""
    command = [binary, "simulate", *args]
    if shards > 1:
        command += ["--shard", f"{shard}/{shards}"]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed with status {done.returncode}: {done.stderr.strip()}")
    return [line for line in done.stdout.splitlines(keepends=True) if not line.startswith('{"summary"')]


def merge(shard_lines):
    """The lines of all shards in match order: match i is line i // N of shard i mod N."""
    merged = []
    count = sum(len(lines) for lines in shard_lines)
    shards = len(shard_lines)
    for i in range(count):
        lines = shard_lines[i % shards]
        if i // shards >= len(lines):
            raise RuntimeError(f"shard {i % shards} came back without the line of match {i}")
        merged.append(lines[i // shards])
    return merged


def summary(lines, wall_seconds):
    """The summary line `simulate` prints after its match lines, from the merged lines."""
    matches = wins = losses = stalls = 0
    game_seconds = 0.0
    for line in lines:
        d = json.loads(line)
        matches += 1
        wins += d.get("outcome") == "win"
        losses += d.get("outcome") == "loss"
        stalls += d.get("outcome") == "stall"
        game_seconds += d.get("gameSeconds", 0.0)

    def hundredths(x):  # as std::round: halves away from zero
        return math.floor(x * 100 + 0.5) / 100

    s = {"matches": matches, "wins": wins, "losses": losses, "stalls": stalls,
         "meanGameSeconds": hundredths(game_seconds / matches) if matches else 0.0,
         "wallSeconds": hundredths(wall_seconds)}
    return json.dumps({"summary": s}, separators=(",", ":")) + "\n"


def simulate(args, scheduler=None, shards=None, binary=DEFAULT_BINARY):
    """Match lines of `tilechase simulate ARGS`, in match order, and the summary line.

    Without a scheduler, one `simulate` on this machine (it uses every core, as today). With
    one, `shards` tasks (default: one per worker thread of the cluster) on its workers.
    """
    start = time.monotonic()
    if scheduler is None:
        parts = [run_shard(binary, args, 0, 1)]
    else:
        from distributed import Client  # only a cluster run needs Dask

        with Client(scheduler, timeout="30s") as client:
            client.upload_file(os.path.abspath(__file__))  # the workers run run_shard from this module
            if shards is None:
                shards = max(1, sum(client.nthreads().values()))
            futures = [client.submit(run_shard, binary, args, k, shards, pure=False) for k in range(shards)]
            parts = client.gather(futures)
    lines = merge(parts)
    return lines, summary(lines, time.monotonic() - start)
