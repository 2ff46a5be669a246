// Listening to a whole headless run through --audio-out: the win sound is in the recording at
// the moment of the win, and the saved sound switch set off makes the recording silent.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"
#include "engine/audio/AudioClip.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

constexpr int kRate = 44100;

struct Recording {
  std::vector<std::int16_t> left;  // the left channel at kRate
};

bool ReadWav(const std::string& path, int wantChannels, int wantRate, std::vector<std::int16_t>& out) {
  const std::string text = Slurp(path);
  std::vector<unsigned char> bytes(text.begin(), text.end());
  int channels = 0, rate = 0;
  std::string error;
  if (!engine::DecodeWav(bytes, channels, rate, out, error)) {
    ADD_FAILURE() << path << ": " << error;
    return false;
  }
  EXPECT_EQ(channels, wantChannels) << path;
  EXPECT_EQ(rate, wantRate) << path;
  return channels == wantChannels && rate == wantRate;
}

/// Runs the built-in player through the first level, recording; returns the left channel and
/// the time of the first frame in the won state (negative when the run was not won).
std::vector<std::int16_t> RecordRun(const TempDir& dir, double& winTime) {
  auto r = RunRunner({"--headless", "--autoplay", "--seed", "1", "--seconds", "72", "--data-dir", dir.File("data"),
                      "--trace", dir.File("trace.jsonl"), "--audio-out", dir.File("out.wav")},
                     dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  winTime = -1;
  std::istringstream lines(Slurp(dir.File("trace.jsonl")));
  const std::regex won(R"re(^\{"frame":(\d+),.*"state":"WON")re");
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, m, won)) {
      winTime = (std::stod(m[1]) - 1) / 60.0;
      break;
    }
  std::vector<std::int16_t> stereo, left;
  if (!ReadWav(dir.File("out.wav"), 2, kRate, stereo)) return left;
  left.reserve(stereo.size() / 2);
  for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

double Rms(const std::vector<std::int16_t>& s, double from, double to) {
  const auto a = static_cast<std::size_t>(from * kRate), b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

/// The best normalised correlation of the clip (22050 Hz) with the recording, taken at half
/// rate, for the clip starting anywhere between from and to.
double BestMatch(const std::vector<std::int16_t>& rec, const std::vector<std::int16_t>& clip, double from, double to) {
  std::vector<float> half(rec.size() / 2);
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (float(rec[2 * i]) + float(rec[2 * i + 1]));
  double clipEnergy = 0;
  for (std::int16_t v : clip) clipEnergy += double(v) * v;
  double best = 0;
  const auto first = static_cast<std::size_t>(std::max(0.0, from) * kRate / 2);
  const auto last = static_cast<std::size_t>(to * kRate / 2);
  for (std::size_t lag = first; lag <= last && lag + clip.size() <= half.size(); ++lag) {
    double dot = 0, energy = 0;
    for (std::size_t i = 0; i < clip.size(); ++i) {
      dot += double(half[lag + i]) * clip[i];
      energy += double(half[lag + i]) * half[lag + i];
    }
    if (energy > 0) best = std::max(best, dot / std::sqrt(energy * clipEnergy));
  }
  return best;
}

}  // namespace

TEST(AudioOutput, TheWinSoundIsHeardAtTheWin) {
  TempDir dir;
  double winTime = -1;
  const std::vector<std::int16_t> rec = RecordRun(dir, winTime);
  ASSERT_GT(winTime, 1.0) << "the built-in player wins the first level";
  ASSERT_GT(rec.size(), static_cast<std::size_t>((winTime + 1.5) * kRate)) << "the recording covers the win";
  EXPECT_NEAR(rec.size() / double(kRate), 72.0, 0.05) << "one frame of sound per simulated frame";

  std::vector<std::int16_t> win;
  ASSERT_TRUE(ReadWav(std::string(RUNNER_ASSETS) + "/audio/win.wav", 1, 22050, win));
  const double atWin = BestMatch(rec, win, winTime - 0.05, winTime + 0.1);
  const double before = BestMatch(rec, win, winTime - 10.0, winTime - 9.85);
  EXPECT_GT(atWin, 0.5) << "the win sound starts with the win";
  EXPECT_LT(before, 0.3) << "and is not there earlier (the music alone does not match)";
  EXPECT_GT(Rms(rec, winTime, winTime + 1.0), 2000.0) << "loud enough to hear";
  EXPECT_GT(Rms(rec, 2.0, 4.0), 300.0) << "the menu and run music play too";
}

TEST(AudioOutput, WithTheSoundSwitchOffTheRunIsSilent) {
  TempDir dir;
  dir.Write("data/saveddata.json",
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})");
  double winTime = -1;
  const std::vector<std::int16_t> rec = RecordRun(dir, winTime);
  ASSERT_GT(winTime, 1.0) << "the run is the same, won";
  ASSERT_GT(rec.size(), static_cast<std::size_t>(70 * kRate));
  int peak = 0;
  for (std::int16_t v : rec) peak = std::max(peak, std::abs(int(v)));
  EXPECT_LE(peak, 2) << "nothing but silence";
}
