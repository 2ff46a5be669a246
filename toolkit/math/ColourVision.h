// Colour measures for telling things apart: relative luminance and contrast ratio, CIE L*a*b*
// with the CIEDE2000 difference, and how a colour looks to a dichromat (protanopia,
// deuteranopia, tritanopia; Machado, Oliveira and Fernandes 2009, severity 1.0).
#pragma once

#include <array>

namespace TAMRIK::PellorToolkit::ColourVision {

/// Three channels, 0..1: sRGB as stored, or linear light.
using Rgb = std::array<double, 3>;

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia};
const char* Name(Vision vision);

double ToLinear(double srgb);
Rgb ToLinear(const Rgb& srgb);
/// Linear light as a dichromat sees it (unchanged for normal vision), clamped to 0..1.
Rgb Simulate(const Rgb& linear, Vision vision);
/// Relative luminance of linear light (Rec. 709 weights).
double Luminance(const Rgb& linear);
/// (lighter + 0.05) / (darker + 0.05): 1 for equal luminances, 21 for black on white.
double ContrastRatio(double luminanceA, double luminanceB);
/// Linear sRGB -> CIE L*a*b* (D65 white).
Rgb ToLab(const Rgb& linear);
/// CIEDE2000 difference of two L*a*b* colours (kL = kC = kH = 1).
double DeltaE2000(const Rgb& lab1, const Rgb& lab2);

}  // namespace TAMRIK::PellorToolkit::ColourVision
