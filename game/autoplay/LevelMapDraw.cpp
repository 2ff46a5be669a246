// How a level map is drawn: a header with the title, the level's path from above and the
// legend, then one panel a section in rows, each in the runner's frame with forward up.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Font.h"
#include "engine/ui/RasterImage.h"
#include "game/autoplay/LevelMap.h"

using engine::Color;
using engine::RasterImage;
using engine::Vec2;

namespace {

constexpr int kWidth = 1080;
constexpr float kMargin = 30;
// Pixels a world unit in the panels, and the half width of the strip a panel shows.
constexpr float kScale = 10;
// Half width in world units, so a panel shows x from -8 to 8 and is 2 * 8 * 10 = 160 pixels wide.
constexpr float kHalfView = 8;
constexpr float kPanelWidth = 2 * kHalfView * kScale;
constexpr float kPanelGap = 26;
constexpr float kPanelLabel = 46;
constexpr float kRowGap = 28;
constexpr float kOverviewHeight = 220;

// Indexed by the hazard kind's integer value, so the order must follow HazardKind. The size of six
// is repeated in Legend's range check and in Draw's kinds array, and all three must change
// together.
const Color kKind[] = {
    {0.835f, 0.369f, 0.000f, 1}, {0.000f, 0.447f, 0.698f, 1}, {0.800f, 0.475f, 0.655f, 1},
    {0.902f, 0.624f, 0.000f, 1}, {0.000f, 0.620f, 0.451f, 1}, {0.400f, 0.400f, 0.400f, 1},
};
const Color kGem{0.337f, 0.706f, 0.914f, 1};
const Color kHeld{0.941f, 0.894f, 0.259f, 1};
const Color kDeath{0.85f, 0.05f, 0.05f, 1};
const Color kInk{0.12f, 0.12f, 0.14f, 1};
const Color kSoftInk{0.40f, 0.40f, 0.44f, 1};
const Color kGround{0.87f, 0.87f, 0.85f, 1};
const Color kStart{0.0f, 0.55f, 0.25f, 1};
constexpr float kReachOpacity = 0.30f;

// Draw fills both pointers before anything uses them: a missing regular font ends the drawing, a
// missing bold one is replaced by the regular.
struct Fonts {
  engine::Font* regular = nullptr;
  engine::Font* bold = nullptr;
};

void Diamond(RasterImage& image, Vec2 c, float r, Color color) {
  image.FillPolygon({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, color);
}

// The legend: a swatch and a name each, wrapped into lines; returns the height it took.
// Without draw, only measures.
float Legend(RasterImage& image, bool draw, const Fonts& f, const std::vector<std::pair<std::string, int>>& entries,
             float top) {
  // y is the text baseline of the current line and x the left edge of the next entry.
  float x = kMargin, y = top + 22;
  for (const auto& [label, kind] : entries) {
    // The entry's full advance: 34 pixels for the swatch, the text, then 26 of space. It is
    // computed the same way with and without draw, so the measured height matches the drawn one.
    const float w = 34 + image.TextWidth(*f.regular, 18, label) + 26;
    if (x + w > kWidth - kMargin) {
      x = kMargin;
      y += 30;
    }
    if (draw) {
      const Vec2 c{x + 12, y - 6};
      // Kinds 0 to 5 are hazard kinds and 10 to 15 the other symbols. Kind 16 matches no branch
      // and gets text only, since its label already begins with the arrow.
      if (kind >= 0 && kind < 6) {
        image.FillRect({c.x - 12, c.y - 9}, {c.x + 12, c.y + 9}, kKind[kind].WithAlpha(kReachOpacity));
        image.FillRect({c.x - 6, c.y - 6}, {c.x + 6, c.y + 6}, kKind[kind]);
      } else if (kind == 10) {
        Diamond(image, c, 8, kGem);
      } else if (kind == 11) {
        image.FillRect({c.x - 12, c.y - 3}, {c.x + 12, c.y + 3}, kStart);
      } else if (kind == 12) {
        for (int i = 0; i < 4; ++i)
          image.FillRect({c.x - 12 + 6.0f * i, c.y - 4}, {c.x - 6 + 6.0f * i, c.y + 4}, i % 2 ? kInk : Color::White());
      } else if (kind == 13) {
        image.Line({c.x - 12, c.y}, {c.x + 12, c.y}, 8, kHeld);
        image.Line({c.x - 12, c.y}, {c.x + 12, c.y}, 2, kInk);
      } else if (kind == 14) {
        image.FillCircle(c, 8, kDeath.WithAlpha(0.55f));
      } else if (kind == 15) {
        image.Outline({{c.x - 12, c.y - 7}, {c.x + 12, c.y - 7}, {c.x + 12, c.y + 7}, {c.x - 12, c.y + 7}}, 1.5f,
                      kSoftInk);
      }
      image.Text(*f.regular, 18, label, {x + 34, y}, kInk);
    }
    x += w;
  }
  // One line takes 22 + 14 = 36 pixels and each further line adds 30, so two lines take 66.
  return y - top + 14;
}

}  // namespace

// The legend is laid out twice: first to learn its height, from which the row positions and the
// image height follow, then to be drawn into the finished image.
bool LevelMap::Draw(const std::string& path, std::string& error) const {
  Fonts f{engine::Font::Get("fonts/DejaVuSans.ttf"), engine::Font::Get("fonts/DejaVuSans-Bold.ttf")};
  if (!f.regular) {
    error = "the map's font (fonts/DejaVuSans.ttf) is not in the content";
    return false;
  }
  if (!f.bold) f.bold = f.regular;

  std::vector<std::pair<std::string, int>> legend;
  bool kinds[6] = {};
  // Only hazard kinds that occur in this level get a legend entry.
  for (const Hazard& h : hazards) kinds[static_cast<int>(h.kind)] = true;
  for (int k = 0; k < 6; ++k)
    if (kinds[k]) legend.push_back({std::string(HazardKindName(static_cast<HazardKind>(k))) + " (pale: its reach)", k});
  bool rises = false;
  // The same 0.5 threshold decides below which hazards get a travel label, so the two must stay
  // equal for the legend to explain the labels.
  for (const Hazard& h : hazards) rises = rises || h.verticalTravel > 0.5f;
  if (rises) legend.push_back({"\u2195 units it rises and falls", 16});
  if (!triggers.empty()) legend.push_back({"Trigger (lines: what it starts)", 15});
  legend.push_back({"Gem", 10});
  legend.push_back({"Start", 11});
  legend.push_back({"Finish", 12});
  if (!track.empty()) legend.push_back({"Built-in player (thick: holding)", 13});
  if (!deaths.empty()) legend.push_back({"Deaths (" + std::to_string(deaths.size()) + ")", 14});

  // Rows of panels, as many as fit the width.
  const int columns = std::max(1, static_cast<int>((kWidth - 2 * kMargin + kPanelGap) / (kPanelWidth + kPanelGap)));
  // Centres the full grid. With these constants (1080 - 60 + 26) / 186 gives 5 columns, which take
  // 5 * 160 + 4 * 26 = 904 pixels and leave 88 on either side.
  const float rowLeft = (kWidth - (columns * kPanelWidth + (columns - 1) * kPanelGap)) * 0.5f;
  const float header = 70 + kOverviewHeight + 20;
  // Measuring text needs an image, but the real one cannot be made until its height is known; one
  // pixel is enough here.
  RasterImage measure(1, 1, Color::White());
  const float legendHeight = Legend(measure, false, f, legend, 0);
  std::vector<float> rowTops;
  float y = header + legendHeight + 20;
  // A row is as tall as its longest section. If that is 20 units long, the row takes 46 + 200 + 28
  // = 274 pixels.
  for (std::size_t i = 0; i < sections.size(); i += static_cast<std::size_t>(columns)) {
    float tallest = 0;
    for (std::size_t j = i; j < sections.size() && j < i + static_cast<std::size_t>(columns); ++j)
      tallest = std::max(tallest, sections[j].length * kScale);
    rowTops.push_back(y);
    y += kPanelLabel + tallest + kRowGap;
  }
  RasterImage image(kWidth, static_cast<int>(y + kMargin), Color::White());

  // Header: title and the whole path from above, north up, fitted into its box.
  image.Text(*f.bold, 32, title, {kMargin, 48}, kInk);
  {
    const float top = 70, boxW = kWidth - 2 * kMargin, boxH = kOverviewHeight;
    image.FillRect({kMargin, top}, {kMargin + boxW, top + boxH}, {0.96f, 0.96f, 0.95f, 1});
    // Starts inverted so that the first point sets both corners. Sections without a name count
    // too, although they are not drawn.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Section& s : sections)
      for (Vec2 p : {s.worldStart, s.worldEnd}) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
    // Keeps 30 pixels free at the sides and 20 above and below. A path 96 by 60 units gets min(960
    // / 96, 180 / 60) = 3 pixels a unit. The floor of 1 avoids dividing by zero when the path runs
    // straight along one axis.
    const float scale = std::min((boxW - 60) / std::max(hi.x - lo.x, 1.0f), (boxH - 40) / std::max(hi.y - lo.y, 1.0f));
    const float s = std::min(scale, (boxW - 60) / span * 4);
    const Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // Seen from above: world x to the right, world z up the page.
    auto at = [&](Vec2 p) {
      return Vec2{kMargin + boxW * 0.5f + (p.x - mid.x) * s, top + boxH * 0.5f - (p.y - mid.y) * s};
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const Section& sec = sections[i];
      if (sec.name.empty()) continue;
      // Difficulty 0 gives a light 0.75 and 5 a dark 0.15; values outside that range are clamped.
      const float shade = 0.75f - 0.12f * std::clamp(sec.difficulty, 0, 5);
      image.Line(at(sec.worldStart), at(sec.worldEnd), 8, {shade, shade, shade, 1});
    }
    // A second pass, so that no later section's thick line covers an earlier dot or number.
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const Section& sec = sections[i];
      if (sec.name.empty()) continue;
      const Vec2 a = at(sec.worldStart), b = at(sec.worldEnd);
      image.FillCircle(a, 3, kInk);
      // Unnamed sections are skipped but still use up their number, which keeps these numbers
      // equal to those on the panels.
      const std::string n = std::to_string(i + 1);
      image.Text(*f.regular, 14, n, {(a.x + b.x) * 0.5f + 7, (a.y + b.y) * 0.5f - 6}, kSoftInk);
    }
    if (!sections.empty()) {
      image.FillCircle(at(sections.front().worldStart), 7, kStart);
      image.FillCircle(at(sections.back().worldEnd), 7, kInk);
    }
    image.Text(*f.regular, 14, "Path from above (section numbers; darker: harder)", {kMargin + 8, top + boxH - 8},
               kSoftInk);
  }
  // Needs the same entries and fonts as the measuring call, or the legend would no longer fit the
  // space reserved above the first row.
  Legend(image, true, f, legend, header);

  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& sec = sections[i];
    const std::size_t row = i / static_cast<std::size_t>(columns), col = i % static_cast<std::size_t>(columns);
    const float left = rowLeft + col * (kPanelWidth + kPanelGap);
    const float top = rowTops[row] + kPanelLabel;
    const float height = sec.length * kScale;
    char label[96];
    // snprintf cuts a long section name to the buffer instead of overrunning it.
    std::snprintf(label, sizeof label, "%zu %s", i + 1, sec.name.empty() ? "(missing)" : sec.name.c_str());
    image.Text(*f.bold, 16, label, {left, rowTops[row] + 18}, kInk);
    const char* turn = sec.type == 1 ? ", turns right" : sec.type == 2 ? ", turns left" : "";
    std::snprintf(label, sizeof label, "difficulty %d%s", sec.difficulty, turn);
    image.Text(*f.regular, 14, label, {left, rowTops[row] + 38}, kSoftInk);
    // A section without a name keeps its place in the grid and its two label lines, but gets no
    // panel.
    if (sec.name.empty()) continue;
    // The section's frame: x to the right, z forward from the bottom of the panel up.
    auto at = [&](Vec2 p) { return Vec2{left + (p.x + kHalfView) * kScale, top + height - p.y * kScale}; };
    auto poly = [&](const std::vector<Vec2>& pts) {
      std::vector<Vec2> out;
      out.reserve(pts.size());
      for (Vec2 p : pts) out.push_back(at(p));
      return out;
    };
    image.FillRect({left, top}, {left + kPanelWidth, top + height}, {0.97f, 0.97f, 0.97f, 1});
    // The far edge, z = length, comes first because z runs up while pixels run down. A section 6
    // wide and 20 long fills left + 50 to left + 110 and top to top + 200.
    image.FillRect(at({-sec.width * 0.5f, sec.length}), at({sec.width * 0.5f, 0}), kGround);
    if (sec.type == 1 || sec.type == 2) {
      // Right is positive x in the section's frame, so one sign mirrors both the line and the
      // arrow head.
      const float side = sec.type == 1 ? 1.0f : -1.0f;
      const Vec2 a = at({0, sec.length * 0.5f}), b = at({side * (kHalfView - 0.5f), sec.length * 0.5f});
      image.Line(a, b, 4, kSoftInk);
      image.FillPolygon({{b.x, b.y - 8}, {b.x + side * 12, b.y}, {b.x, b.y + 8}}, kSoftInk);
    }
    // Reach first, as one pale layer, then where each hazard stands.
    RasterImage reach(static_cast<int>(kPanelWidth), static_cast<int>(std::ceil(height)), Color::Clear());
    for (const Hazard& h : hazards) {
      if (h.section != static_cast<int>(i)) continue;
      // Poses are filled at full strength on a separate layer that is blended once. Blending each
      // pose by itself would darken the places where they overlap.
      for (const std::vector<Vec2>& pose : h.sweep) {
        std::vector<Vec2> p = poly(pose);
        // poly gives page pixels, while the layer's origin is the panel's top left corner.
        for (Vec2& q : p) q = {q.x - left, q.y - top};
        reach.FillPolygon(p, kKind[static_cast<int>(h.kind)]);
      }
    }
    image.Composite(reach, static_cast<int>(left), static_cast<int>(top), kReachOpacity);
    for (const Trigger& t : triggers) {
      if (t.section != static_cast<int>(i) || t.outline.empty()) continue;
      image.Outline(poly(t.outline), 1.5f, kSoftInk);
      // The mean of the outline's corners, from which a line runs to each thing the trigger
      // starts.
      Vec2 c{0, 0};
      for (Vec2 p : t.outline) c = {c.x + p.x / t.outline.size(), c.y + p.y / t.outline.size()};
      for (Vec2 to : t.starts) image.Line(at(c), at(to), 1.5f, kSoftInk.WithAlpha(0.7f));
    }
    for (const Hazard& h : hazards) {
      if (h.section != static_cast<int>(i)) continue;
      image.FillPolygon(poly(h.outline), kKind[static_cast<int>(h.kind)]);
      image.Outline(poly(h.outline), 1.5f, kInk);
      // With an empty outline the search for the rightmost corner would leave right at -1e9.
      if (h.verticalTravel > 0.5f && !h.outline.empty()) {
        // Rising and falling is invisible from above: say how far.
        float right = -1e9f, z = 0;
        for (Vec2 p : h.outline) {
          right = std::max(right, p.x);
          z += p.y / h.outline.size();
        }
        char travel[32];
        std::snprintf(travel, sizeof travel, "\u2195 %.1f", h.verticalTravel);
        // Placed just right of the hazard at its mean z. The cap of 6 units makes the text begin
        // at most (6.3 + 8) * 10 = 143 pixels into the panel.
        image.Text(*f.regular, 13, travel, at({std::min(right, kHalfView - 2.0f) + 0.3f, z - 0.4f}), kInk);
      }
    }
    for (const Mark& m : marks) {
      if (m.section != static_cast<int>(i)) continue;
      const Vec2 c = at(m.at);
      if (m.kind == MarkKind::Gem) {
        Diamond(image, c, 6, kGem);
      } else if (m.kind == MarkKind::Start) {
        // The start bar always lies across z = 0 of its section; only the finish below uses the
        // mark's own z.
        image.FillRect(at({-sec.width * 0.5f, 0.3f}), at({sec.width * 0.5f, -0.3f}), kStart);
      } else {
        // Eight cells of alternating white and ink across the section's width, each 0.8 units
        // deep.
        const float w = sec.width / 8;
        for (int k = 0; k < 8; ++k)
          image.FillRect(at({-sec.width * 0.5f + k * w, m.at.y + 0.4f}),
                         at({-sec.width * 0.5f + (k + 1) * w, m.at.y - 0.4f}), k % 2 ? kInk : Color::White());
      }
    }
    // The player's track: thick where time was slowed, a thin line over all of it.
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t k = 1; k < track.size(); ++k) {
        const TrackPoint& a = track[k - 1];
        const TrackPoint& b = track[k];
        // Points are held in their own section's frame, so a step from one section into the next
        // cannot be drawn in either panel and is left out.
        if (a.section != static_cast<int>(i) || b.section != a.section) continue;
        // A segment takes the held state of its later point. All thick bands are drawn in the
        // first pass so that none hides the thin line.
        if (pass == 0 && b.held) image.Line(at(a.at), at(b.at), 8, kHeld);
        if (pass == 1) image.Line(at(a.at), at(b.at), 2, kInk);
      }
    int died = 0;
    for (const TrackPoint& d : deaths)
      if (d.section == static_cast<int>(i)) {
        // Translucent, so deaths close together build up to a stronger red.
        image.FillCircle(at(d.at), 9, kDeath.WithAlpha(0.35f));
        ++died;
      }
    if (died > 0) {
      std::snprintf(label, sizeof label, "%d %s", died, died == 1 ? "death" : "deaths");
      image.Text(*f.bold, 14, label, {left + 4, top + 16}, kDeath);
    }
    image.Outline({{left, top}, {left + kPanelWidth, top}, {left + kPanelWidth, top + height}, {left, top + height}}, 1,
                  {0.75f, 0.75f, 0.75f, 1});
  }
  return image.SavePng(path, error);
}
