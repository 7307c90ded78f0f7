"""The sound recipes mean what they say: note names give the right pitch,
sequences put their notes on the beat, every voice and note is defined."""

import importlib.machinery
import importlib.util
import json
import os
import unittest

from support import ROOT


def load_tool(name):
    path = os.path.join(ROOT, "tools", name)
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"), path)
    info = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(info)
    loader.exec_module(module)
    return module


sounds = load_tool("build-sounds")


class NotesAndSequences(unittest.TestCase):
    PITCHES = [("A4", 440.0), ("A5", 880.0), ("A3", 220.0), ("C4", 261.626), ("C#7", 2217.461),
               ("Bb3", 233.082), ("E6", 1318.510), ("G2", 97.999)]

    def test_note_names_give_equal_tempered_pitches(self):
        for name, hz in self.PITCHES:
            with self.subTest(note=name):
                self.assertAlmostEqual(sounds.hz(name), hz, places=2)

    def test_bad_note_names_are_refused(self):
        for bad in ("H4", "A", "4A", "C##4", ""):
            with self.subTest(note=bad), self.assertRaises(ValueError):
                sounds.hz(bad)

    def test_glides_and_partials_are_written_as_sox_frequencies(self):
        self.assertEqual(sounds.freq_text("A4-A3", 1.0), "440.000-220.000")
        self.assertEqual(sounds.synth_args({"synth": ["sine %f", "sine mix %f*4"]}, "A4"),
                         ["sine", "440.000", "sine", "mix", "1760.000"])

    def test_sequences_skip_rests_and_keep_the_beat(self):
        notes = sounds.expand({"sequences": [
            {"voice": "pluck", "start": 1.0, "step": 0.5, "hold": 2.0, "notes": "C4 - E4 G4"},
            {"voice": "bell", "start": 0.25, "step": 0.0, "hold": 1.5, "chord": "C5 E5"}]})
        timing = sorted((n["at"], n["pitch"], n["dur"]) for n in notes)
        self.assertEqual(timing, [(0.25, "C5", 1.5), (0.25, "E5", 1.5), (1.0, "C4", 1.0), (2.0, "E4", 1.0),
                                  (2.5, "G4", 1.0)])


class RecipeFile(unittest.TestCase):
    def test_every_note_uses_a_defined_voice_and_fits_its_sound(self):
        with open(os.path.join(ROOT, "art", "sounds", "sounds.json"), encoding="utf-8") as f:
            recipe = json.load(f)
        for name, sound in recipe["sounds"].items():
            with self.subTest(sound=name):
                self.assertTrue(name.endswith((".wav", ".mp3")))
                notes = sounds.expand(sound)
                self.assertEqual(bool(notes), not sound.get("silent"))
                for n in notes:
                    self.assertIn(n["voice"], recipe["voices"])
                    for p in n["pitch"].split("-"):
                        sounds.hz(p)
                    self.assertLess(n["at"], sound["length"], "a note starts after the sound ends")
                    if not sound.get("loop"):
                        # one-shot sounds are cut at their length: a note ringing far past it would click
                        self.assertLessEqual(n["at"] + n["dur"], sound["length"] + 0.6)


if __name__ == "__main__":
    unittest.main()
