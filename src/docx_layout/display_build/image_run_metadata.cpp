// What a picture in a run tells its primitive wherever it is painted: its
// link (only through schemes that cannot run code), its mirror flips and
// the frame of the unrotated picture inside its rotated bounds, its shape,
// effects, outline and tracked change. Transform texts are read the small
// way the layout input writes them; anything else reads as no rotation and
// no flip.

#include "docx_layout/display_build/image_run_metadata.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// Only these schemes, matched without regard to ASCII case, let a link keep its scheme.
constexpr std::array<std::string_view, 5> IMAGE_RUN_LINK_SCHEMES = {"http", "https", "mailto",
                                                                    "tel", "ftp"};

bool image_run_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.': "c++" passes, "1http" fails.
bool image_run_is_scheme(std::string_view text) {
    if (text.empty() || !image_run_ascii_letter(text.front())) return false;
    for (char c : text.substr(1))
        if (!image_run_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' &&
            c != '.')
            return false;
    return true;
}

bool image_run_listed_scheme(std::string_view scheme) {
    for (std::string_view listed : IMAGE_RUN_LINK_SCHEMES)
        if (platform::equals_ignoring_ascii_case(scheme, listed)) return true;
    return false;
}

// Strips ASCII whitespace from both ends.
std::string_view image_run_trim(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Shortest decimal text, whole numbers without a fraction or exponent.
std::string image_run_number_text(double value) {
    if (value == 0) value = 0;  // no "-0"
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

// Blank input gives none. Text with no colon, or one at the start, comes back unchanged, and so
// does text whose part before the colon is not a scheme, such as "a/b:c". A listed scheme keeps
// the link and any other scheme gives none. What comes back is the href as given, not the cleaned
// text.
std::optional<std::string> safe_link_target(std::string_view href) {
    // Browsers drop these characters before they read a scheme, so the test
    // must drop them too or "java\tscript:" would pass as a relative link.
    std::string cleaned;
    cleaned.reserve(href.size());
    for (char c : href)
        if (c != '\t' && c != '\n' && c != '\r') cleaned.push_back(c);
    std::size_t lead = 0;
    while (lead < cleaned.size() && static_cast<unsigned char>(cleaned[lead]) <= 32) ++lead;
    std::string_view rest = std::string_view(cleaned).substr(lead);
    if (rest.empty()) return std::nullopt;

    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::string(href);
    std::string_view scheme = rest.substr(0, colon);
    if (!image_run_is_scheme(scheme)) return std::string(href);
    if (!image_run_listed_scheme(scheme)) return std::nullopt;
    return std::string(href);
}

// The hyperlink's own href wins over the fallback. Without a hyperlink every other link field is
// cleared, so earlier values do not stay on the metadata.
void set_link_metadata(PrimitiveMetadata& metadata, const HyperlinkIn* hyperlink,
                       const std::string* fallback) {
    const std::string* source = hyperlink && hyperlink->href ? &*hyperlink->href : fallback;
    metadata.href = source ? safe_link_target(*source) : std::nullopt;
    if (!hyperlink) {
        metadata.tooltip = std::nullopt;
        metadata.link_title = std::nullopt;
        metadata.link_target = std::nullopt;
        metadata.link_history = std::nullopt;
        metadata.link_doc_location = std::nullopt;
        return;
    }
    metadata.tooltip = hyperlink->tooltip;
    metadata.link_title = hyperlink->tooltip;
    metadata.link_target = hyperlink->target;
    metadata.link_history = hyperlink->history;
    metadata.link_doc_location = hyperlink->doc_location;
}

// Reads the number between the first "rotate(" and the next "deg". A leading '+' is dropped
// because from_chars rejects it, and anything that does not parse gives 0.
double rotation_from_transform(const std::string* transform) {
    if (!transform) return 0;
    const std::string_view text = *transform;
    std::size_t open = text.find("rotate(");
    if (open == std::string_view::npos) return 0;
    std::size_t start = open + 7;
    std::size_t unit = text.find("deg", start);
    if (unit == std::string_view::npos) return 0;
    std::string_view number = image_run_trim(text.substr(start, unit - start));
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double angle = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), angle);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(angle))
        return 0;
    // Brought into [0, 360): -90 gives fmod -90, plus 360 is 270, and 270 stays.
    return std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
}

// Spaces are removed first so "scaleX( -1 )" also matches.
bool transform_has_flip(const std::string* transform, FlipAxis axis) {
    if (!transform) return false;
    std::string packed;
    packed.reserve(transform->size());
    for (char c : *transform)
        if (c != ' ') packed.push_back(c);
    return packed.find(axis == FlipAxis::X ? "scaleX(-1)" : "scaleY(-1)") != std::string::npos;
}

// The frame is the position moved by the bounds' offsets, at the given size.
std::optional<ContentFrame> content_frame_for(const RotationBoundsIn* bounds, double x, double y,
                                              double width, double height) {
    if (!bounds) return std::nullopt;
    return ContentFrame{.x = round3_number(x + bounds->offset_x.value_or(0)),
                        .y = round3_number(y + bounds->offset_y.value_or(0)),
                        .w = round3_number(width),
                        .h = round3_number(height)};
}

// The revision is only written for inserted or deleted runs; otherwise any earlier value stays.
void set_image_run_metadata(PrimitiveMetadata& metadata, const ImageRunIn& run, double x,
                            double y) {
    set_link_metadata(metadata, run.hyperlink ? &*run.hyperlink : nullptr,
                      run.hlink_href ? &*run.hlink_href : nullptr);
    const std::string* transform = run.transform ? &*run.transform : nullptr;
    metadata.flip_h = run.flip_h.value_or(false) || transform_has_flip(transform, FlipAxis::X);
    metadata.flip_v = run.flip_v.value_or(false) || transform_has_flip(transform, FlipAxis::Y);
    metadata.content_frame = content_frame_for(
        run.rotation_bounds ? &*run.rotation_bounds : nullptr, x, y, run.width, run.height);
    metadata.shape_type = run.shape_type;
    metadata.effects = run.effects;
    metadata.border = run.outline;
    if (auto revision = image_run_revision(run)) metadata.revision = std::move(*revision);
}

// Insertion wins when both flags are set. A missing author, date or id gives an empty string, and
// an id of 12 reads "12".
std::optional<Revision> image_run_revision(const ImageRunIn& run) {
    bool inserted = run.is_insertion.value_or(false);
    if (!inserted && !run.is_deletion.value_or(false)) return std::nullopt;
    return Revision{
        .author = run.change_author ? *run.change_author : std::string(),
        .date = run.change_date ? *run.change_date : std::string(),
        .revision_id =
            run.change_revision_id ? image_run_number_text(*run.change_revision_id) : std::string(),
        .kind = inserted ? RevisionKind::Ins : RevisionKind::Del,
    };
}

// Moves a box from a cell's unrotated frame onto the page for a quarter turn, swapping width and
// height. Cell (0, 0, 100, 200), box (10, 20, 30, 40) and a positive angle give a center of (60,
// 25) and a box of (40, 10, 40, 30).
CellBox rotate_cell_box(const CellBox& box, double angle, const CellBox& cell) {
    double cx = box.x + box.width / 2;
    double cy = box.y + box.height / 2;
    double page_x = angle < 0 ? cell.x + cy : cell.x + cell.width - cy;
    double page_y = angle < 0 ? cell.y + cell.height - cx : cell.y + cx;
    auto rounded = [](double v) { return round3_number(v).to_double(); };
    return CellBox{.x = rounded(page_x - box.height / 2),
                   .y = rounded(page_y - box.width / 2),
                   .width = rounded(box.height),
                   .height = rounded(box.width)};
}

ImagePrimitive image_run_primitive(const ImageRunIn& run, double x, double y, double width,
                                   double height) {
    // The alt text is cut to the first 2048 scalars through platform::first_scalars.
    constexpr std::size_t MAX_ALT_CHARS = 2048;
    ImagePrimitive image;
    image.x = round3_number(x);
    image.y = round3_number(y);
    image.w = round3_number(width);
    image.h = round3_number(height);
    // An explicit rotation wins over the transform, and a rotation of 0 is left unset.
    const double rotation =
        run.rotation_deg ? *run.rotation_deg
                         : rotation_from_transform(run.transform ? &*run.transform : nullptr);
    if (rotation != 0) image.rotation_deg = round3_number(rotation);
    if (run.opacity) image.opacity = round3_number(*run.opacity);
    image.rel_id = run.src;
    const double top = run.crop_top.value_or(0), right = run.crop_right.value_or(0),
                 bottom = run.crop_bottom.value_or(0), left = run.crop_left.value_or(0);
    // Unlike the block crop, a crop with every side 0 is left off.
    if (top != 0 || right != 0 || bottom != 0 || left != 0)
        image.crop = Crop{.top = round3_number(top),
                          .right = round3_number(right),
                          .bottom = round3_number(bottom),
                          .left = round3_number(left)};
    if (run.alt && !run.alt->empty())
        image.alt_text = std::string(platform::first_scalars(*run.alt, MAX_ALT_CHARS));
    image.decorative = run.decorative.value_or(false);
    return image;
}

}  // namespace docx_layout
