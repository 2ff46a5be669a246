#!/usr/bin/env python3
# Makes the game's sounds and music loops from synthesis (no recorded audio): effects as mono
# 16-bit WAV, music loops encoded to Ogg Vorbis with sox. Run: python3 tools/make_sounds.py [DIR]
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
rng = random.Random(7)  # fixed: the same files every time


def note(name):
    """Frequency of a note like 'C5' or 'F#4'."""
    names = {'C': 0, 'C#': 1, 'D': 2, 'D#': 3, 'E': 4, 'F': 5, 'F#': 6, 'G': 7, 'G#': 8, 'A': 9, 'A#': 10, 'B': 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave + 1) - 69) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, shape='sine', attack=0.005, decay=None, gain=1.0, sweep_to=None):
    """One voice: frequency (optionally swept exponentially), with attack and exponential decay."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / max(1, n - 1))
        phase += f / RATE
        p = phase % 1.0
        if shape == 'sine':
            v = math.sin(2 * math.pi * p)
        elif shape == 'square':
            v = 1.0 if p < 0.5 else -1.0
        elif shape == 'saw':
            v = 2 * p - 1
        elif shape == 'tri':
            v = 4 * abs(p - 0.5) - 1
        else:  # noise
            v = rng.uniform(-1, 1)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        # a short fade at the very end avoids a click
        env *= min(1.0, (n - i) / (0.004 * RATE))
        out.append(v * env * gain)
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0.0] * len(tracks)
    length = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * length
    for t, o in zip(tracks, offsets):
        start = int(o * RATE)
        for i, v in enumerate(t):
            out[start + i] += v
    return out


def normalise(samples, peak=0.8):
    m = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / m for v in samples]


def write_wav(path, samples):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1, min(1, v)) * 32767)) for v in samples))


# ---- effects ----
def coin():
    return normalise(mix(tone(note('B5'), 0.07, 'square', decay=0.05, gain=0.4),
                         tone(note('E6'), 0.18, 'square', decay=0.07, gain=0.4), offsets=[0, 0.06]), 0.6)


def coin_arrive():
    return normalise(mix(tone(note('C6'), 0.16, 'sine', decay=0.05),
                         tone(note('C7'), 0.1, 'sine', decay=0.03, gain=0.3)), 0.55)


def win():
    seq = ['C5', 'E5', 'G5', 'C6']
    parts = [tone(note(n), 0.25, 'tri', decay=0.2) for n in seq]
    chord = mix(*[tone(note(n), 0.9, 'tri', attack=0.01, decay=0.45, gain=0.5) for n in ('C5', 'E5', 'G5', 'C6')])
    return normalise(mix(*parts, chord, offsets=[0, 0.11, 0.22, 0.33, 0.46]), 0.85)


def death():
    return normalise(mix(tone(400, 0.6, 'saw', decay=0.3, sweep_to=60, gain=0.6),
                         tone(0, 0.35, 'noise', decay=0.12, gain=0.5)), 0.8)


def shot():
    return normalise(mix(tone(0, 0.16, 'noise', attack=0.001, decay=0.035, gain=0.7),
                         tone(180, 0.12, 'sine', attack=0.001, decay=0.04, sweep_to=70)), 0.7)


def slow_time():
    return normalise(mix(tone(900, 0.45, 'tri', attack=0.01, decay=0.3, sweep_to=180),
                         tone(905, 0.45, 'sine', attack=0.01, decay=0.3, sweep_to=185, gain=0.5)), 0.5)


def release_time():
    return normalise(tone(200, 0.3, 'tri', attack=0.01, decay=0.25, sweep_to=900), 0.45)


def click():
    return normalise(mix(tone(1800, 0.025, 'sine', attack=0.0005, decay=0.006),
                         tone(0, 0.01, 'noise', attack=0.0005, decay=0.003, gain=0.3)), 0.5)


def hazard_cue():
    # Two quick rising blips: short, clear against the music, easy to place left or right.
    return normalise(mix(tone(note('E6'), 0.06, 'tri', attack=0.002, decay=0.03),
                         tone(note('A6'), 0.07, 'tri', attack=0.002, decay=0.035), offsets=[0, 0.07]), 0.6)


# ---- music loops: sample-exact lengths so they loop without a gap ----
def bars(bpm, beats):
    return beats * 60.0 / bpm


def music_menu():
    bpm, length = 84, bars(84, 16)
    beat = 60.0 / bpm
    chords = [('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('C3', 'E3', 'G3'), ('G3', 'B3', 'D4')]
    tracks, offs = [], []
    for i, ch in enumerate(chords):
        for n in ch:
            tracks.append(tone(note(n), beat * 4, 'sine', attack=0.3, gain=0.25))
            offs.append(i * beat * 4)
        for k, n in enumerate((ch[0][:-1] + str(int(ch[0][-1]) + 1), ch[1], ch[2], ch[1])):
            tracks.append(tone(note(n), beat * 0.9, 'tri', attack=0.01, decay=0.3, gain=0.2))
            offs.append(i * beat * 4 + k * beat)
    out = mix(*tracks, offsets=offs)
    return normalise(out[:int(length * RATE)] + [0.0] * max(0, int(length * RATE) - len(out)), 0.5)


def music_run():
    bpm = 128
    beat = 60.0 / bpm
    length = bars(bpm, 16)
    roots = ['A2', 'A2', 'F2', 'G2']
    lead = ['E5', 'C5', 'A4', 'C5', 'F5', 'C5', 'A4', 'C5', 'G5', 'D5', 'B4', 'D5', 'E5', 'B4', 'G4', 'B4']
    tracks, offs = [], []
    for bar, root in enumerate(roots):
        for k in range(8):  # eighth-note bass
            tracks.append(tone(note(root), beat * 0.45, 'saw', attack=0.003, decay=0.12, gain=0.35))
            offs.append(bar * beat * 4 + k * beat / 2)
        for k in range(4):  # kick on the beat, hat off the beat
            tracks.append(tone(120, 0.15, 'sine', attack=0.001, decay=0.05, sweep_to=45, gain=0.7))
            offs.append(bar * beat * 4 + k * beat)
            tracks.append(tone(0, 0.05, 'noise', attack=0.001, decay=0.012, gain=0.18))
            offs.append(bar * beat * 4 + k * beat + beat / 2)
    for k, n in enumerate(lead):
        tracks.append(tone(note(n), beat * 0.9, 'square', attack=0.005, decay=0.2, gain=0.12))
        offs.append(k * beat)
    out = mix(*tracks, offsets=offs)
    n = int(length * RATE)
    return normalise((out + [0.0] * n)[:n], 0.55)


EFFECTS = {
    'coin': coin, 'coin_arrive': coin_arrive, 'win': win, 'death': death, 'shot': shot,
    'slow_time': slow_time, 'release_time': release_time, 'click': click, 'hazard_cue': hazard_cue,
}
MUSIC = {'music_menu': music_menu, 'music_run': music_run}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'assets', 'audio')
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS.items():
        write_wav(os.path.join(out_dir, name + '.wav'), make())
        print('wrote', name + '.wav')
    sox = shutil.which('sox')
    for name, make in MUSIC.items():
        samples = make()
        if not sox:
            write_wav(os.path.join(out_dir, name + '.wav'), samples)
            print('sox not found: wrote', name + '.wav (rename the clip\'s file to use it)')
            continue
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, name + '.wav')
            write_wav(src, samples)
            subprocess.run([sox, src, '-C', '1', os.path.join(out_dir, name + '.ogg')], check=True)
        print('wrote', name + '.ogg')


if __name__ == '__main__':
    main()
