// Builders that follow the published outlines of their presets, computed in
// shorter-side space (w = sw, h = sh, ss = 1) with a pen of scale (sw, sh).

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ooxml_drawingml/presets/preset_builders.hpp"

namespace ooxml_drawingml {

namespace {

// The wedge of the ellipse callout leaves the ellipse 11 degrees either side
// of the direction towards the tip.
constexpr double WEDGE_HALF_ANGLE = 0.19198621771937624;


// Starts at the left middle and sweeps a full turn from angle pi, leaving a closed subpath.
void full_ellipse(PathBuilder& pen, double sw, double sh) {
    pen.move_to(0, sh / 2);
    arc_to(pen, sw / 2, sh / 2, PI, 2 * PI);
    pen.close();
}

// A closed circle that starts at its rightmost point, angle 0.
void circle_bubble(PathBuilder& pen, double cx, double cy, double radius) {
    pen.move_to(cx + radius, cy);
    arc_to(pen, radius, radius, 0, 2 * PI);
    pen.close();
}

}  // namespace

GeometryPath donut_path(const AdjustValues& adjust, double sw, double sh) {
    // The ring thickness in shorter-side units; a = 0.5 on a square shrinks the hole to a point.
    const double a = read_adjust(adjust, "adj", 0.25, 0, 0.5);
    PathBuilder pen(sw, sh);
    full_ellipse(pen, sw, sh);
    // The inner ellipse starts at its leftmost point and sweeps a full turn with a negative sweep,
    // opposite in sign to the outer ellipse's.
    pen.move_to(a, sh / 2);
    arc_to(pen, sw / 2 - a, sh / 2 - a, PI, -2 * PI);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath no_smoking_path(const AdjustValues& adjust, double sw, double sh) {
    const double a = read_adjust(adjust, "adj", 0.1875, 0, 0.5);
    const double iwd2 = sw / 2 - a;
    const double ihd2 = sh / 2 - a;
    // ang is the diagonal's direction, and n is the inner ellipse's radius along it.
    const double ang = std::atan2(sh, sw);
    const double n = quotient(iwd2 * ihd2, std::hypot(ihd2 * std::cos(ang), iwd2 * std::sin(ang)));
    // dang is the half-angle at the centre of a band of width a about the diagonal. The arc sweeps
    // back 2 * dang short of a half turn.
    const double dang = std::atan2(a / 2, n);
    const double sw_ang = 2 * dang - PI;
    const double st_ang1 = ang - dang;
    const double st_ang2 = st_ang1 - PI;
    // n1 is the inner radius at the arc's start angle, which gives its start offset (dx1, dy1).
    const double n1 =
        quotient(iwd2 * ihd2, std::hypot(ihd2 * std::cos(st_ang1), iwd2 * std::sin(st_ang1)));
    const double dx1 = n1 * std::cos(st_ang1);
    const double dy1 = n1 * std::sin(st_ang1);

    PathBuilder pen(sw, sh);
    full_ellipse(pen, sw, sh);
    // Each opening is an inner-ellipse arc closed by a chord, and the two chords bound the bar.
    // The second opening starts at the point mirrored through the centre and sweeps the same
    // amount from half a turn further round.
    pen.move_to(sw / 2 + dx1, sh / 2 + dy1);
    arc_to(pen, iwd2, ihd2, st_ang1, sw_ang);
    pen.close();
    pen.move_to(sw / 2 - dx1, sh / 2 - dy1);
    arc_to(pen, iwd2, ihd2, st_ang2, sw_ang);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath corner_path(const AdjustValues& adjust, double sw, double sh) {
    // a1 is the bottom bar's height, bounded by sh; a2 is the upright's width, bounded by sw; both
    // are in shorter-side units.
    const double a1 = read_adjust(adjust, "adj1", 0.5, 0, sh);
    const double a2 = read_adjust(adjust, "adj2", 0.5, 0, sw);
    const std::array<PathPoint, 6> points{
        {{0, 0}, {a2, 0}, {a2, sh - a1}, {sw, sh - a1}, {sw, sh}, {0, sh}}};
    return scaled_polygon(points, sw, sh);
}

GeometryPath folded_corner_path(const AdjustValues& adjust, double sw, double sh) {
    // d is the cut along both edges at the bottom-right corner, and e = d / 5 sets the fold's
    // depth; the default gives about 0.0333.
    const double d = read_adjust(adjust, "adj", 0.16667, 0, 0.5);
    const double e = d / 5;
    PathBuilder pen(sw, sh);
    pen.move_to(0, 0);
    pen.line_to(sw, 0);
    pen.line_to(sw, sh - d);
    pen.line_to(sw - d, sh);
    pen.line_to(0, sh);
    pen.close();
    // The fold is a separate closed triangle: the cut's two ends and a point e down and right of
    // (sw - d, sh - d).
    pen.move_to(sw - d, sh);
    pen.line_to(sw - d + e, sh - d + e);
    pen.line_to(sw, sh - d);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath math_multiply_path(const AdjustValues& adjust, double sw, double sh) {
    // th is the arm thickness in shorter-side units, and a is the diagonal's angle.
    const double th = read_adjust(adjust, "adj1", 0.2352, 0, 0.51965);
    const double a = std::atan2(sh, sw);
    const double sa = std::sin(a);
    const double ca = std::cos(a);
    const double ta = std::tan(a);
    const double dl = std::hypot(sw, sh);
    // lm is the diagonal's length less 0.51965 of it; the arm end's midpoint (xm, ym) lies lm / 2
    // from the corner along the diagonal.
    const double lm = dl - dl * 0.51965;
    const double xm = ca * lm / 2;
    const double ym = sa * lm / 2;
    const double dxam = sa * th / 2;
    const double dyam = ca * th / 2;
    // A and B are the arm end's corners, th / 2 either side of that midpoint across the diagonal.
    const double xa = xm - dxam;
    const double ya = ym + dyam;
    const double xb = xm + dxam;
    const double yb = ym - dyam;
    // C is where B's edge, running parallel to the diagonal, meets the vertical centre line.
    const double yc = (sw / 2 - xb) * ta + yb;
    const double xd = sw - xb;
    const double xe = sw - xa;
    // xfe is the horizontal run from A's edge to the horizontal centre line; quotient gives 0 when
    // ta is 0.
    const double xfe = quotient(sh / 2 - ya, ta);
    const double xf = xe - xfe;
    const double xl = xa + xfe;
    const double yg = sh - ya;
    const double yh = sh - yb;
    const double yi = sh - yc;
    // Twelve corners of the cross; the later ones mirror A, B or C through the centre lines via sw
    // - x and sh - y.
    const std::array<PathPoint, 12> points{{{xa, ya},
                                            {xb, yb},
                                            {sw / 2, yc},
                                            {xd, yb},
                                            {xe, ya},
                                            {xf, sh / 2},
                                            {xe, yg},
                                            {xd, yh},
                                            {sw / 2, yi},
                                            {xb, yh},
                                            {xa, yg},
                                            {xl, sh / 2}}};
    return scaled_polygon(points, sw, sh);
}

GeometryPath bent_arrow_path(const AdjustValues& adjust, double sw, double sh) {
    // adj2 is read before adj1 because the shaft thickness th is bounded by 2 * a2; the head spans
    // 0 to 2 * a2 with its tip at a2.
    const double a2 = read_adjust(adjust, "adj2", 0.25, 0, 0.5);
    const double th = read_adjust(adjust, "adj1", 0.25, 0, 2 * a2);
    const double ah = read_adjust(adjust, "adj3", 0.25, 0, 0.5);
    const double dh2 = a2 - th / 2;
    // bd is the outer bend radius, bounded by min(sw - ah, sh - dh2); bd2, the inner radius, is bd
    // less th and never negative.
    const double bd = read_adjust(adjust, "adj4", 0.4375, 0, std::min(sw - ah, sh - dh2));
    const double bd2 = std::max(bd - th, 0.0);
    const double x3 = th + bd2;
    const double x4 = sw - ah;
    const double y3 = dh2 + th;
    const double y4 = y3 + dh2;
    // On a square with defaults: dh2 = 0.125, bd = 0.4375, bd2 = 0.1875, x4 = 0.75, y3 = 0.375, y4
    // = 0.5, y5 = 0.5625.
    const double y5 = dh2 + bd;

    PathBuilder pen(sw, sh);
    // Up the left edge, a quarter turn round the outer bend, out to the head and its tip at (sw,
    // a2), back under the shaft, a reverse quarter turn round the inner bend, and down to (th,
    // sh).
    pen.move_to(0, sh);
    pen.line_to(0, y5);
    arc_to(pen, bd, bd, PI, PI / 2);
    pen.line_to(x4, dh2);
    pen.line_to(x4, 0);
    pen.line_to(sw, a2);
    pen.line_to(x4, y4);
    pen.line_to(x4, y3);
    pen.line_to(x3, y3);
    arc_to(pen, bd2, bd2, 3 * PI / 2, -PI / 2);
    pen.line_to(th, sh);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath ribbon_path(const AdjustValues& adjust, double sw, double sh) {
    // a1 is the fold band's height as a fraction of the height; a2 is the centre panel's width as
    // a fraction of the width.
    const double a1 = read_adjust(adjust, "adj1", 0.16667, 0, 0.33333);
    const double a2 = read_adjust(adjust, "adj2", 0.5, 0.25, 0.75);
    const double wd8 = sw / 8;
    const double wd32 = sw / 32;
    const double x10 = sw - wd8;
    const double dx2 = sw * a2 / 2;
    const double x2 = sw / 2 - dx2;
    const double x9 = sw / 2 + dx2;
    const double x3 = x2 + wd32;
    const double x8 = x9 - wd32;
    const double x5 = x2 + wd8;
    const double x6 = x9 - wd8;
    const double x4 = x5 - wd32;
    const double x7 = x6 + wd32;
    // y2 is the band's height and y1 half of it; the fold curls have radii wd32 across and hr, a
    // quarter of y2, down.
    const double y1 = sh * a1 / 2;
    const double y2 = sh * a1;
    const double y4 = sh - y2;
    const double y3 = y4 / 2;
    const double hr = sh * a1 / 4;
    const double y5 = sh - hr;

    PathBuilder pen(sw, sh);
    // The top edge dips into curled folds beside the centre panel, each end has a notch at height
    // y3, and the bottom edge runs beneath the panel.
    pen.move_to(0, 0);
    pen.line_to(x4, 0);
    arc_to(pen, wd32, hr, 3 * PI / 2, PI);
    pen.line_to(x3, y1);
    arc_to(pen, wd32, hr, 3 * PI / 2, -PI);
    pen.line_to(x8, y2);
    arc_to(pen, wd32, hr, PI / 2, -PI);
    pen.line_to(x7, y1);
    arc_to(pen, wd32, hr, PI / 2, PI);
    pen.line_to(sw, 0);
    pen.line_to(x10, y3);
    pen.line_to(sw, y4);
    pen.line_to(x9, y4);
    pen.line_to(x9, y5);
    arc_to(pen, wd32, hr, 0, PI / 2);
    pen.line_to(x3, sh);
    arc_to(pen, wd32, hr, PI / 2, PI / 2);
    pen.line_to(x2, y4);
    pen.line_to(0, y4);
    pen.line_to(wd8, y3);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath ellipse_ribbon_path(const AdjustValues& adjust, double sw, double sh) {
    const double a1 = read_adjust(adjust, "adj1", 0.25, 0, 1);
    const double a2 = read_adjust(adjust, "adj2", 0.5, 0.25, 0.75);
    // adj3 lies between max(0, a1 - (1 - a1) / 2) and a1; with a1 = 0.25 the lower bound is 0.
    const double a3 = read_adjust(adjust, "adj3", 0.125, std::max(0.0, a1 - (1 - a1) / 2), a1);
    const double hc = sw / 2;
    const double wd8 = sw / 8;
    const double x2 = hc - sw * a2 / 2;
    const double x3 = x2 + wd8;
    const double x4 = sw - x3;
    const double x5 = sw - x2;
    const double x6 = sw - wd8;
    const double dy1 = sh * a3;
    const double f1 = 4 * dy1 / sw;
    // The top edge follows f1 * (x - x² / sw), which is 0 at both ends and peaks at dy1 in the
    // middle, because f1 * sw / 4 = dy1.
    const double y1 = f1 * (x3 - x3 * x3 / sw);
    const double cx1 = x3 / 2;
    // Tangents to a parabola at two x values meet at the midpoint x, so the control (x3 / 2, f1 *
    // x3 / 2), on the tangent at 0, makes the quadratic exact.
    const double cy1 = f1 * cx1;
    const double cx2 = sw - cx1;
    const double q1 = sh * a1;
    const double dy3 = q1 - dy1;
    const double q5 = f1 * (x2 - x2 * x2 / sw);
    const double y3 = q5 + dy3;
    // The centre arc is symmetric about hc, so its control is twice the peak height (dy1 + dy3)
    // less the end height y3, which puts the curve's midpoint on the peak.
    const double cy3 = (dy1 + dy3 - y3) + dy1 + dy3;
    const double rh = sh - q1;
    // rh shifts the lower curves down from the upper ones; y2 is the depth of the end notches.
    const double y2 = (dy1 * 14 / 16 + rh) / 2;
    const double y5 = q5 + rh;
    const double y6 = y3 + rh;
    const double cx4 = x2 / 2;
    const double cy4 = f1 * cx4 + rh;
    const double cx5 = sw - cx4;
    const double cy6 = cy3 + rh;

    PathBuilder pen(sw, sh);
    pen.move_to(0, 0);
    pen.quad_to(cx1, cy1, x3, y1);
    pen.line_to(x2, y3);
    pen.quad_to(hc, cy3, x5, y3);
    pen.line_to(x4, y1);
    pen.quad_to(cx2, cy1, sw, 0);
    pen.line_to(x6, y2);
    pen.line_to(sw, rh);
    pen.quad_to(cx5, cy4, x5, y5);
    pen.line_to(x5, y6);
    pen.quad_to(hc, cy6, x2, y6);
    pen.line_to(x2, y5);
    pen.quad_to(cx4, cy4, 0, rh);
    pen.line_to(wd8, y2);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath wedge_ellipse_callout_path(const AdjustValues& adjust, double sw, double sh) {
    // Tip offsets as fractions of width and height, with bounds -100 and 100.
    const double a1 = read_adjust(adjust, "adj1", -0.20833, -100, 100);
    const double a2 = read_adjust(adjust, "adj2", 0.625, -100, 100);
    const double dx_pos = sw * a1;
    const double dy_pos = sh * a2;
    // The tip's direction in the frame where the ellipse is a circle: dy divided by sh and dx by
    // sw, both then multiplied by sw * sh.
    const double pang = std::atan2(dy_pos * sw, dx_pos * sh);
    const double st_ang = pang + WEDGE_HALF_ANGLE;
    const double en_ang = pang - WEDGE_HALF_ANGLE;
    // The wedge's two feet lie on the ellipse 11 degrees of that angle either side; st_ang1 and
    // the end's atan2 are the feet's polar angles.
    const double dx1 = sw / 2 * std::cos(st_ang);
    const double dy1 = sh / 2 * std::sin(st_ang);
    const double dx2 = sw / 2 * std::cos(en_ang);
    const double dy2 = sh / 2 * std::sin(en_ang);
    const double st_ang1 = std::atan2(dy1, dx1);
    const double sw_ang1 = std::atan2(dy2, dx2) - st_ang1;
    // The sweep is kept in (0, 2pi], so the arc runs the long way round from one foot to the
    // other.
    const double sw_ang = sw_ang1 > 0 ? sw_ang1 : sw_ang1 + 2 * PI;

    PathBuilder pen(sw, sh);
    // Tip first, then the first foot and the arc; closing returns from the second foot to the tip.
    pen.move_to(sw / 2 + dx_pos, sh / 2 + dy_pos);
    pen.line_to(sw / 2 + dx1, sh / 2 + dy1);
    arc_to(pen, sw / 2, sh / 2, st_ang1, sw_ang);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath wedge_round_rect_callout_path(const AdjustValues& adjust, double sw, double sh) {
    const double a1 = read_adjust(adjust, "adj1", -0.20833, -100, 100);
    const double a2 = read_adjust(adjust, "adj2", 0.625, -100, 100);
    // u1 is the corner radius in shorter-side units.
    const double u1 = read_adjust(adjust, "adj3", 0.16667, 0, 0.5);
    const double dx_pos = sw * a1;
    const double dy_pos = sh * a2;
    const double x_pos = sw / 2 + dx_pos;
    const double y_pos = sh / 2 + dy_pos;
    // Positive dz: the tip lies more above or below than beside, so the
    // wedge leaves the top or bottom side.
    const double dz = std::abs(dy_pos) - std::abs(quotient(dx_pos * sh, sw));
    const bool right = dx_pos > 0;
    const bool below = dy_pos > 0;
    const double x1 = sw * (right ? 7 : 2) / 12;
    const double x2 = sw * (right ? 10 : 5) / 12;
    const double y1 = sh * (below ? 7 : 2) / 12;
    const double y2 = sh * (below ? 10 : 5) / 12;
    // Each side's middle point is the tip on the side that owns it, and a point on the edge
    // otherwise. dz > 0 gives the tip to the top or bottom, chosen by below; otherwise it goes
    // left or right, chosen by right, so ties go sideways.
    const double xl = dz > 0 ? 0 : (right ? 0 : x_pos);
    const double yl = dz > 0 ? y1 : (right ? y1 : y_pos);
    const double xt = dz > 0 ? (below ? x1 : x_pos) : x1;
    const double yt = dz > 0 ? (below ? 0 : y_pos) : 0;
    const double xr = dz > 0 ? sw : (right ? x_pos : sw);
    const double yr = dz > 0 ? y1 : (right ? y_pos : y1);
    const double xb = dz > 0 ? (below ? x_pos : x1) : x1;
    const double yb = dz > 0 ? (below ? y_pos : sh) : sh;

    PathBuilder pen(sw, sh);
    // The outline runs from the top-left corner's lower end, with a quarter arc of radius u1 at
    // each corner and one notch point per side.
    pen.move_to(0, u1);
    arc_to(pen, u1, u1, PI, PI / 2);
    pen.line_to(x1, 0);
    pen.line_to(xt, yt);
    pen.line_to(x2, 0);
    pen.line_to(sw - u1, 0);
    arc_to(pen, u1, u1, 3 * PI / 2, PI / 2);
    pen.line_to(sw, y1);
    pen.line_to(xr, yr);
    pen.line_to(sw, y2);
    pen.line_to(sw, sh - u1);
    arc_to(pen, u1, u1, 0, PI / 2);
    pen.line_to(x2, sh);
    pen.line_to(xb, yb);
    pen.line_to(x1, sh);
    pen.line_to(u1, sh);
    arc_to(pen, u1, u1, PI / 2, PI / 2);
    pen.line_to(0, y2);
    pen.line_to(xl, yl);
    pen.line_to(0, y1);
    pen.close();
    return std::move(pen.commands);
}

GeometryPath cloud_callout_path(const AdjustValues& adjust, double sw, double sh) {
    struct CloudArc {
        double w_r, h_r, st_ang, sw_ang;  // frame units; angles in 60000ths of a degree
    };
    // The cloud's scallops, drawn in order after the move to (3900, 14370).
    static constexpr std::array<CloudArc, 11> CLOUD_ARCS{{
        {6753, 9190, -11429249, 7426832},
        {5333, 7267, -8646143, 5396714},
        {4365, 5945, -8748475, 5983381},
        {4857, 6595, -7859164, 7034504},
        {5333, 7273, -4722533, 6541615},
        {6775, 9220, -2776035, 7816140},
        {5785, 7867, 37501, 6842000},
        {6752, 9215, 1347096, 6910353},
        {7720, 10543, 3974558, 4542661},
        {4360, 5918, -16496525, 8804134},
        {4345, 5945, -14809710, 9151131},
    }};
    constexpr double TO_RADIANS = PI / 10800000;
    constexpr double FRAME = 43200;

    const double a1 = read_adjust(adjust, "adj1", -0.20833, -100, 100);
    const double a2 = read_adjust(adjust, "adj2", 0.625, -100, 100);

    // A pen scaled by FRAME on both axes, so the frame units map into the unit square
    // independently of sw and sh.
    PathBuilder cloud(FRAME, FRAME);
    cloud.move_to(3900, 14370);
    for (const CloudArc& arc : CLOUD_ARCS) {
        arc_to(cloud, arc.w_r, arc.h_r, arc.st_ang * TO_RADIANS, arc.sw_ang * TO_RADIANS);
    }
    cloud.close();

    const double x_pos = sw / 2 + a1 * sw;
    const double y_pos = sh / 2 + a2 * sh;
    const double phi = std::atan2(a2 * sh, a1 * sw);
    // phi is the tip's direction from the centre, and psi the matching parametric angle on the
    // ellipse inscribed in the shape.
    const double psi = std::atan2(sw / 2 * std::sin(phi), sh / 2 * std::cos(phi));
    const double g6 = sw / 2 + sw / 2 * std::cos(psi) - x_pos;
    const double g7 = sh / 2 + sh / 2 * std::sin(psi) - y_pos;
    const double g8 = std::hypot(g6, g7);
    // (g6, g7) runs from the tip to that ellipse point, and (ux, uy) is its unit direction, or
    // zero when the tip lies on the ellipse, which stacks all bubbles at the tip.
    const double ux = g8 > 0 ? g6 / g8 : 0;
    const double uy = g8 > 0 ? g7 / g8 : 0;
    // g11 spaces the bubbles: the gap less a fixed amount, shared three ways. The bubbles sit at
    // 0, d2 and d3 from the tip and grow in radius toward the cloud.
    const double g11 = (g8 - 0.3055555555555556) / 3;

    PathBuilder bubbles(sw, sh);
    circle_bubble(bubbles, x_pos, y_pos, 0.027777777777777776);
    const double d2 = g11 + 0.08333333333333333;
    circle_bubble(bubbles, x_pos + d2 * ux, y_pos + d2 * uy, 0.05555555555555555);
    const double d3 = 2 * g11 + 0.2222222222222222;
    circle_bubble(bubbles, x_pos + d3 * ux, y_pos + d3 * uy, 0.08333333333333333);

    // The cloud's subpath comes first, followed by the three separately closed bubbles.
    GeometryPath path = std::move(cloud.commands);
    path.insert(path.end(), bubbles.commands.begin(), bubbles.commands.end());
    return path;
}

}  // namespace ooxml_drawingml
