// The colour measures of ColourVision: luminance, contrast ratio, dichromat simulation,
// L*a*b* and CIEDE2000.
#include "toolkit/math/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TAMRIK::PellorToolkit::ColourVision {

namespace {

using Mat3 = std::array<Rgb, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
constexpr Mat3 kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Each row gives one output channel from the three inputs. The rows sum to about 1, so greys and
// white keep their colour.
constexpr Mat3 kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Mat3 kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// The CIEDE2000 constants are in degrees while the standard trigonometry works in radians, hence
// both conversions.
double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }
double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

}  // namespace

const char* Name(Vision vision) {
  switch (vision) {
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    default:
      return "normal";
  }
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb ToLinear(const Rgb& c) { return {ToLinear(c[0]), ToLinear(c[1]), ToLinear(c[2])}; }

Rgb Simulate(const Rgb& lin, Vision vision) {
  const Mat3* m = vision == Vision::Protanopia     ? &kProtanopia
                  : vision == Vision::Deuteranopia ? &kDeuteranopia
                  : vision == Vision::Tritanopia   ? &kTritanopia
                                                   : nullptr;
  // Normal vision returns the input as it is, without the clamp below.
  if (!m) return lin;
  Rgb out{};
  // Saturated colours can leave the range: pure green under protanopia gives 1.052583 in the first
  // channel, clamped to 1.
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2], 0.0, 1.0);
  return out;
}

// Needs linear channels; stored sRGB values must go through ToLinear first.
double Luminance(const Rgb& lin) { return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]; }

// The order of the arguments does not matter, and the 0.05 keeps the divisor above zero for black.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

Rgb ToLab(const Rgb& c) {
  const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
  // Cube root, with a straight line near zero that meets it at the threshold, where both give
  // 6/29. Black gives f = 16/116 and so a lightness of exactly 0 in theory.
  const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE2000(const Rgb& lab1, const Rgb& lab2) {
  const auto [l1, a1, b1] = lab1;
  const auto [l2, a2, b2] = lab2;
  const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
  const double c7 = std::pow(cBar, 7.0);
  // Stretches the a axis for colours of low chroma: g is near 0.5 for greys, about 0.146 at a mean
  // chroma of 25, and fades toward 0 for vivid colours.
  const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
  const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  // Hue angle in 0..360; a neutral colour has no hue and gets 0.
  const auto hue = [](double b, double ap) {
    if (b == 0 && ap == 0) return 0.0;
    const double h = Deg(std::atan2(b, ap));
    return h < 0 ? h + 360.0 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dL = l2 - l1, dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2p - h1p;
    // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
    // becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2.0));
  const double lBar = (l1 + l2) / 2.0, cBarP = (c1p + c2p) / 2.0;
  // If either colour is neutral its hue is 0, so the plain sum is the other colour's hue and must
  // not be halved.
  double hBar = h1p + h2p;
  if (c1p * c2p != 0) {
    hBar = (h1p + h2p) / 2.0;
    // The mean must lie on the shorter arc: 350 and 10 average to 180, which is moved to 0.
    if (std::abs(h1p - h2p) > 180) hBar += hBar < 180 ? 180 : -180;
  }
  const double t = 1 - 0.17 * std::cos(Rad(hBar - 30)) + 0.24 * std::cos(Rad(2 * hBar)) +
                   0.32 * std::cos(Rad(3 * hBar + 6)) - 0.20 * std::cos(Rad(4 * hBar - 63));
  // A bell around hue 275, in the blues, that drives the rotation term rT; far from it rT is
  // almost 0.
  const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rC = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
  // Lightness differences weigh most at mid lightness: sL is 1 at 50 and about 1.75 at 100.
  const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
  const double sC = 1 + 0.045 * cBarP;
  const double sH = 1 + 0.015 * cBarP * t;
  const double rT = -std::sin(Rad(2 * dTheta)) * rC;
  // The last term couples chroma and hue differences, so its sign depends on theirs.
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

}  // namespace TAMRIK::PellorToolkit::ColourVision
