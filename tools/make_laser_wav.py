#!/usr/bin/env python3
"""Writes resources/Laser.wav, the alert sound of the break reminder.

A short two-note chime (C6 then G6, half a second in all) with a soft attack
and a bell-like decay, 16-bit mono at 44.1 kHz. The output is the same on
every run, so the committed file can be checked against this script.
"""

import math
import pathlib
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.5  # seconds
# (start in seconds, frequency in Hz, peak level 0..1)
NOTES = [(0.0, 1046.5, 0.55), (0.16, 1568.0, 0.45)]


def note_sample(t, frequency, level):
    """One bell-like note at time t after its start: fundamental plus a quiet
    octave, a 5 ms attack and an exponential decay."""
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.005)
    decay = math.exp(-t * 9.0)
    tone = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
    return level * attack * decay * tone / 1.25


def samples():
    count = int(RATE * LENGTH)
    fade = int(RATE * 0.02)  # the last 20 ms fade out so the sound ends without a click
    for i in range(count):
        t = i / RATE
        value = sum(note_sample(t - start, f, level) for start, f, level in NOTES)
        if i >= count - fade:
            value *= (count - i) / fade
        yield max(-1.0, min(1.0, value))


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parent.parent / "resources" / "Laser.wav")
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples())
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"wrote {out} ({len(frames) // 2} frames)")


if __name__ == "__main__":
    main()
