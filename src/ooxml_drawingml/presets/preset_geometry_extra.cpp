// The second preset builder: presets evaluated with their published guides in
// a reference rectangle whose shorter side is 100000, angles in 60000ths of a
// degree, and emitted through a pen scaled by (w, h) into the unit square.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ooxml_drawingml/presets/preset_builders.hpp"
#include "ooxml_drawingml/presets/preset_geometry.hpp"

namespace ooxml_drawingml {

namespace {

// The reference rectangle's shorter side. Adjust fractions are multiplied by it to reach the
// published units.
constexpr double UNITS = 100000;
// Angles are in 60000ths of a degree, so a full turn is 360 × 60000.
constexpr double FULL_TURN = 21600000;
constexpr double HALF_TURN = 10800000;
constexpr double QUARTER = 5400000;
// Bound on an adjust fraction before scaling, which keeps its product with UNITS finite.
constexpr double MAX_FRACTION = 1e12;

// Width and height of the reference rectangle, in published units.
struct Reference {
    double w = UNITS, h = UNITS;
};

// Capped side ratios scaled by UNITS: with sw = 2 and sh = 1 the rectangle is 200000 by 100000.
Reference reference_rectangle(double aspect) {
    const SideRatios r = capped_side_ratios(aspect);
    return {UNITS * r.sw, UNITS * r.sh};
}

// The adjust value in the published units, before the preset's own pins.
double adjust_units(const AdjustValues& adjust, std::string_view key, double default_units) {
    // A missing or non-finite stored fraction falls back to the default. The default is given in
    // published units, so it is divided back to a fraction first.
    const auto value = adjust_value(adjust, key);
    const double fraction = value && std::isfinite(*value) ? *value : default_units / UNITS;
    // Clamped before scaling, so 0.125 becomes 12500 and a huge fraction stops at 10^17.
    return std::clamp(fraction, -MAX_FRACTION, MAX_FRACTION) * UNITS;
}

double radians(double angle) {
    return angle * std::numbers::pi / HALF_TURN;
}
// The inverse of radians(): radians times degrees per radian times 60000.
double angle_units(double rad) {
    return rad * 57.29577951308232 * 60000;
}
// The argument order follows the guide operator, x first, unlike std::atan2.
double at2(double x, double y) {
    return angle_units(std::atan2(y, x));
}
// The length of the vector (x, y, z).
double mod(double x, double y, double z) {
    return std::hypot(std::hypot(x, y), z);
}
double cos_of(double x, double angle) {
    return x * std::cos(radians(angle));
}
double sin_of(double x, double angle) {
    return x * std::sin(radians(angle));
}
// x times the cosine of the direction of the point (y, z). Together, cat2 and sat2 project x along
// that direction without dividing by its length.
double cat2(double x, double y, double z) {
    return x * std::cos(std::atan2(z, y));
}
double sat2(double x, double y, double z) {
    return x * std::sin(std::atan2(z, y));
}
// Angles at or below zero move up by a full turn, so 0 becomes 21600000 and -5400000 becomes
// 16200000. Positive angles are kept, even past a full turn.
double positive_angle(double angle) {
    return angle > 0 ? angle : angle + FULL_TURN;
}

// Takes the start and sweep in 60000ths of a degree and forwards them in radians.
void arc(PathBuilder& pen, double w_r, double h_r, double st_ang, double sw_ang) {
    arc_to(pen, w_r, h_r, radians(st_ang), radians(sw_ang));
}

struct Point {
    double x = 0, y = 0;
};

// The point of the ellipse (rw, rh) about the centre in the direction `angle`.
Point ellipse_point(double hc, double vc, double rw, double rh, double angle) {
    // wt and ht give the parametric angle t = atan2(rw sin a, rh cos a), and the point (rw cos t,
    // rh sin t) then lies on the ellipse in direction a. At angle 0 the result is (hc + rw, vc).
    const double wt = sin_of(rw, angle);
    const double ht = cos_of(rh, angle);
    return {hc + cat2(rw, ht, wt), vc + sat2(rh, ht, wt)};
}

// Where the line through the head's base corners meets the ellipse (rw, rh),
// found on the circle of radius r after scaling the ellipse onto it; the
// solution nearer to G (or to B) wins. Offsets from the centre.
Point base_corner(Point b, Point g, double r, double rw, double rh, double sdy, bool near_g) {
    // Scaling x by r / rw and y by r / rh maps the ellipse onto a circle of radius r, where the
    // line's intersection has a closed form.
    const double x1 = quotient(b.x * r, rw);
    const double y1 = quotient(b.y * r, rh);
    const double x2 = quotient(g.x * r, rw);
    const double y2 = quotient(g.y * r, rh);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d = mod(dx, dy, 0);
    const double det = x1 * y2 - x2 * y1;
    const double d2 = d * d;
    // The discriminant is floored at 0, so a line that misses the circle yields its closest point
    // instead of NaN. Coincident B and G give d2 = 0, and the quotients then return the offset (0,
    // 0).
    const double sdel = std::sqrt(std::max(r * r * d2 - det * det, 0.0));
    const double q10 = sdy * dx * sdel;
    const double q11 = det * dy;
    const double dx1 = quotient(q11 + q10, d2);
    const double dx2 = quotient(q11 - q10, d2);
    const double q13 = std::abs(dy) * sdel;
    const double q14 = -det * dx;
    const double dy1 = quotient(q14 + q13, d2);
    const double dy2 = quotient(q14 - q13, d2);
    const double nx = near_g ? x2 : x1;
    const double ny = near_g ? y2 : y1;
    // Compares the distances from the reference point (G when near_g, otherwise B) to both
    // solutions. The first is taken only when the second is strictly farther, so a tie picks the
    // second.
    const bool first_nearer = mod(nx - dx2, ny - dy2, 0) - mod(nx - dx1, ny - dy1, 0) > 0;
    const double sx = first_nearer ? dx1 : dx2;
    const double sy = first_nearer ? dy1 : dy2;
    // Scales the chosen point back from the circle onto the ellipse.
    return {quotient(sx * rw, r), quotient(sy * rh, r)};
}

GeometryPath circular_arrow_path(const AdjustValues& adjust, double aspect) {
    const Reference ref = reference_rectangle(aspect);
    const double w = ref.w;
    const double h = ref.h;
    const double hc = w / 2;
    const double vc = h / 2;
    // adj5 is pinned first because adj1's upper bound is 2 * a5.
    const double a5 = pin(0, adjust_units(adjust, "adj5", 12500), 25000);
    const double a1 = pin(0, adjust_units(adjust, "adj1", 12500), 2 * a5);
    // End and start angles stay below a full turn, and the end angle is never 0.
    const double en_ang = pin(1, adjust_units(adjust, "adj3", 20457681), 21599999);
    const double st_ang = pin(0, adjust_units(adjust, "adj4", 10800000), 21599999);
    const double th = a1;
    const double thh = a5;
    // Three concentric ellipses: rw1/rh1 is the outer edge, rw2/rh2 the inner edge th inside it,
    // and rw3/rh3 lies midway, where the head centre and tip sit. In a 100000 square with
    // defaults, rw1 = 43750, rw2 = 31250 and rw3 = 37500.
    const double rw1 = hc + th / 2 - thh;
    const double rh1 = vc + th / 2 - thh;
    const double rw2 = rw1 - th;
    const double rh2 = rh1 - th;
    const double rw3 = rw2 + th / 2;
    const double rh3 = rh2 + th / 2;

    const Point hpt = ellipse_point(hc, vc, rw3, rh3, en_ang);
    const double dx_h = hpt.x - hc;
    const double dy_h = hpt.y - vc;
    const double r_i = std::min(rw2, rh2);
    const double u1 = dx_h * dx_h;
    const double u2 = dy_h * dy_h;
    const double u3 = r_i * r_i;
    const double u4 = u1 - u3;
    const double u5 = u2 - u3;
    // From the head centre and the inner radius, the u chain derives how far past the end angle
    // the tip may go. quotient turns a zero component (head centre on an axis) into 0 instead of
    // infinity or NaN.
    const double u7 = quotient(quotient(u4 * u5, u1), u2);
    const double u9 = std::sqrt(std::max(1 - u7, 0.0));
    const double u11 = quotient(quotient(u4, dx_h), dy_h);
    const double u12 = quotient(1 + u9, u11);
    const double u16 = positive_angle(at2(1, u12)) - en_ang;
    const double u18 = u16 > 0 ? u16 : u16 + FULL_TURN;
    // The difference is wrapped into (0, FULL_TURN], then into a signed angle no larger than a
    // half turn, whose size bounds adj2. For u16 = -1000000: u18 = 20600000, u21 = -1000000, so
    // max_ang = 1000000.
    const double u21 = u18 - HALF_TURN > 0 ? u18 - FULL_TURN : u18;
    const double max_ang = std::abs(u21);
    const double a_ang = pin(0, adjust_units(adjust, "adj2", 1142319), max_ang);
    // The tip lies on the middle ellipse, a_ang beyond the end angle.
    const double pt_ang = en_ang + a_ang;

    const Point apt = ellipse_point(hc, vc, rw3, rh3, pt_ang);
    const Point ept = ellipse_point(hc, vc, rw1, rh1, st_ang);
    // G and B are the head's base corners, thh either side of the head centre along the tip
    // direction.
    const Point gpt{hpt.x + cos_of(thh, pt_ang), hpt.y + sin_of(thh, pt_ang)};
    const Point bpt{hpt.x - cos_of(thh, pt_ang), hpt.y - sin_of(thh, pt_ang)};
    const Point b_rel{bpt.x - hc, bpt.y - vc};
    const Point g_rel{gpt.x - hc, gpt.y - vc};

    const double r_o = std::min(rw1, rh1);
    const double dy_o = quotient(g_rel.y * r_o, rh1) - quotient(b_rel.y * r_o, rh1);
    // Sign for the intersection's x term, -1 when the scaled run from B to G is negative and 1
    // otherwise. The same sign serves both the outer and inner intersections.
    const double sdy_o = -dy_o > 0 ? -1 : 1;
    // F is where line BG meets the outer ellipse nearer G; C is where it meets the inner ellipse
    // nearer B.
    const Point f_rel = base_corner(b_rel, g_rel, r_o, rw1, rh1, sdy_o, true);
    const Point c_rel = base_corner(b_rel, g_rel, r_i, rw2, rh2, sdy_o, false);
    const Point fpt{hc + f_rel.x, vc + f_rel.y};
    const Point cpt{hc + c_rel.x, vc + c_rel.y};

    const double ist_ang = positive_angle(at2(c_rel.x, c_rel.y));
    const double isw1 = st_ang - ist_ang;
    // The inner sweep is made non-positive, so the inner arc runs back opposite to the outer one;
    // a positive difference loses a full turn.
    const double isw_ang = isw1 > 0 ? isw1 - FULL_TURN : isw1;
    // When half the F-to-C distance exceeds thh, the head's base corners move out to F and C;
    // otherwise G and B are used.
    const bool wide_base = mod(fpt.x - cpt.x, fpt.y - cpt.y, 0) / 2 - thh > 0;
    const Point gp = wide_base ? fpt : gpt;
    const Point bp = wide_base ? cpt : bpt;
    const double sw0 = positive_angle(at2(f_rel.x, f_rel.y)) - st_ang;
    // The outer sweep, from the start angle to F's direction, is made positive in the same way.
    const double sw_ang = sw0 > 0 ? sw0 : sw0 + FULL_TURN;

    // The outer arc runs from the start point; then come the head corners and tip, the inner base
    // corner C, and the inner arc back, closed. The pen scales by (w, h) into the unit square.
    PathBuilder pen(w, h);
    pen.move_to(ept.x, ept.y);
    arc(pen, rw1, rh1, st_ang, sw_ang);
    pen.line_to(gp.x, gp.y);
    pen.line_to(apt.x, apt.y);
    pen.line_to(bp.x, bp.y);
    pen.line_to(cpt.x, cpt.y);
    arc(pen, rw2, rh2, ist_ang, isw_ang);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath swoosh_arrow_path(const AdjustValues& adjust, double aspect) {
    const Reference ref = reference_rectangle(aspect);
    const double w = ref.w;
    const double h = ref.h;
    // adj1 is at least 1, and adj2's bound grows with the width, 70000 for every 100000 of w.
    const double a1 = pin(1, adjust_units(adjust, "adj1", 25000), 75000);
    const double a2 = pin(0, adjust_units(adjust, "adj2", 16667), 70000 * w / UNITS);
    // Here the adjust is a fraction of the height, not of the shorter side.
    const double ad1 = h * a1 / UNITS;
    // Slope of the head's sides, taken from one fourteenth of a right angle.
    const double tan_alfa = std::tan(radians(QUARTER / 14));
    const double xb = w - a2;
    const double yb = 12500;
    const double dx0 = 12500 * tan_alfa;
    const double xc = xb - dx0;
    const double yf = yb + ad1;
    const double xf = xb + ad1 * tan_alfa;
    const double xe = xf + dx0;
    const double ye = yf + 12500;
    // In a 100000 square with defaults: xb = 83333, xc ≈ 81925, yf = 37500, xf ≈ 86150, xe ≈
    // 87558, ye = 50000, yd = 20000.
    const double yd = ye / 2 - h / 20;

    PathBuilder pen(w, h);
    // From the bottom-left corner the outline curves up to the head's upper edge, draws the head's
    // corners with the tip at (w, yd), and curves back along the lower edge.
    pen.move_to(0, h);
    pen.quad_to(w / 6, h / 3, xb, yb);
    pen.line_to(xc, 0);
    pen.line_to(w, yd);
    pen.line_to(xe, ye);
    pen.line_to(xf, yf);
    pen.quad_to(w / 4, yf + h / 12, 0, h);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath wedge_rect_callout_path(const AdjustValues& adjust, double aspect) {
    const Reference ref = reference_rectangle(aspect);
    const double w = ref.w;
    const double h = ref.h;
    // adj1 and adj2 are the tip's offsets from the centre, as fractions of width and height; the
    // defaults put it left of centre and below the shape.
    const double dx_pos = w * adjust_units(adjust, "adj1", -20833) / UNITS;
    const double dy_pos = h * adjust_units(adjust, "adj2", 62500) / UNITS;
    const double x_pos = w / 2 + dx_pos;
    const double y_pos = h / 2 + dy_pos;
    // Both offsets are compared on one scale by rescaling dx by h / w. Ties give a side tip.
    const bool horizontal = std::abs(quotient(dx_pos * h, w)) >= std::abs(dy_pos);
    const bool right = dx_pos > 0;
    const bool below = dy_pos > 0;
    // On the tip's side, the notch spans 7/12 to 10/12 of the edge when the tip is right of or
    // below centre, and 2/12 to 5/12 otherwise.
    const double x1 = (right ? 7 : 2) * w / 12;
    const double x2 = (right ? 10 : 5) * w / 12;
    const double y1 = (below ? 7 : 2) * h / 12;
    const double y2 = (below ? 10 : 5) * h / 12;
    // Exactly one flag is true, and it picks the side whose notch is pulled out to the tip; the
    // other notches collapse onto their edges. With defaults in a square, |dx| = 20833 < |dy| =
    // 62500, so the bottom notch between 2/12 and 5/12 of the width reaches the tip.
    const bool left_tip = horizontal && !right;
    const bool top_tip = !horizontal && !below;
    const bool right_tip = horizontal && right;
    const bool bottom_tip = !horizontal && below;

    PathBuilder pen(w, h);
    pen.move_to(0, 0);
    pen.line_to(x1, 0);
    pen.line_to(top_tip ? x_pos : x1, top_tip ? y_pos : 0);
    pen.line_to(x2, 0);
    pen.line_to(w, 0);
    pen.line_to(w, y1);
    pen.line_to(right_tip ? x_pos : w, right_tip ? y_pos : y1);
    pen.line_to(w, y2);
    pen.line_to(w, h);
    pen.line_to(x2, h);
    pen.line_to(bottom_tip ? x_pos : x1, bottom_tip ? y_pos : h);
    pen.line_to(x1, h);
    pen.line_to(0, h);
    pen.line_to(0, y2);
    pen.line_to(left_tip ? x_pos : 0, left_tip ? y_pos : y1);
    pen.line_to(0, y1);
    pen.close();
    return std::move(pen.commands);
}

// The second table; its names are reached only when PRESETS and the star prefix do not claim them.
constexpr NamedPreset EXTRA_PRESETS[] = {
    {"circularArrow", circular_arrow_path},
    {"swooshArrow", swoosh_arrow_path},
    {"wedgeRectCallout", wedge_rect_callout_path},
};

}  // namespace

std::optional<GeometryPath> preset_geometry_extra(std::string_view name, const AdjustValues& adjust,
                                                  double aspect) {
    if (const PresetBuilder build = find_preset(EXTRA_PRESETS, name)) return build(adjust, aspect);
    return std::nullopt;
}

}  // namespace ooxml_drawingml
