/*
 * Reads a `tblPr` into a TableFormatting along two paths. The document-table reader reads measures
 * leniently, maps a `jc` of "start" to "left", and keeps unread children, attributes and unusually
 * written positions, so a save can write them back. The style reader reads measures strictly and
 * keeps nothing extra. Both finish with read_common_fields for borders, layout, style id, band
 * sizes and look. The grid, measurement, margin, shading and conditional-format readers are
 * exported as well, and each optional reader gives nullopt when its element is absent or nothing
 * could be read from it.
 */
#include "docx_parse/properties/table_properties.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using namespace properties;

namespace {

// The look's `w:val` is kept as written but cut to this many characters, whether or not its bits
// can be read.
constexpr std::size_t MAX_LOOK_VALUE_CHARS = 8;
// Sixteen hex digits fill the 64-bit set; later digits are counted but not shifted in, so the
// leading sixteen are what remain.
constexpr std::size_t MAX_LOOK_HEX_DIGITS = 16;
// Band sizes must be above 0 and at most this: 1 and 1024 are kept, while 0, -3 and 2000 are
// dropped.
constexpr double MAX_BAND_SIZE = 1024;

// Twelve places, each written "0" or "1": what a save writes back from a
// conditional format's flags.
bool is_conditional_digits(std::string_view text) {
    // Exactly twelve characters, each '0' or '1': "100000000001" passes, while "1000" and
    // "1x0000000000" fail.
    return text.size() == 12 &&
           std::ranges::all_of(text, [](char digit) { return digit == '0' || digit == '1'; });
}

// A flag attribute of a look or a conditional format overrides its bit.
void override_flag(const XmlElement& element, std::string_view name, std::optional<bool>& flag) {
    // An absent attribute leaves the flag as the digits or bits set it; a present one sets it to
    // whether is_off_value rejects the value.
    if (auto value = w_attr(element, name)) flag = !is_off_value(*value);
}

// The look's `w:val` as a bit set: blanks, one sign and a "0x" skipped,
// then at most sixteen hexadecimal digits.
std::optional<std::uint64_t> read_look_bits(std::string_view text) {
    // Leading white space is skipped one Unicode scalar at a time; pos moves only past a scalar
    // that is a space, so it stops at the first other one.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!platform::unicode::is_unicode_space(next_scalar(text, next))) break;
        pos = next;
    }
    // The sign is skipped and not applied, so "-20" gives the same bits as "20".
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    // The size check comes first, so pos + 1 is in range; "0x" alone then has no digits and gives
    // nullopt, while "0" alone reads as 0.
    if (text.size() - pos >= 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        pos += 2;
    std::uint64_t bits = 0;
    std::size_t digits = 0;
    // Reading stops at the first non-hex character, so trailing text is ignored: "4A0 x" gives
    // 0x4A0.
    for (; pos < text.size() && platform::is_ascii_hex_digit(text[pos]); ++pos) {
        if (digits < MAX_LOOK_HEX_DIGITS)
            bits = bits << 4 | static_cast<unsigned>(platform::ascii_hex_value(text[pos]));
        ++digits;
    }
    // With no digit at all, no bits are set and the flags come only from the attributes.
    if (digits == 0) return std::nullopt;
    return bits;
}

// Returns nullopt only when there is no `tblLook`; otherwise it returns a TableLook, even one with
// nothing set.
std::optional<TableLook> read_table_look(const XmlElement& tblPr) {
    const XmlElement* element = tblPr.child("w", "tblLook");
    if (!element) return std::nullopt;
    TableLook look;
    // An empty `w:val` is treated like a missing one.
    if (auto value = w_attr(*element, "val"); value && !value->empty()) {
        look.value = platform::unicode::truncate_chars(*value, MAX_LOOK_VALUE_CHARS);
        if (auto bits = read_look_bits(*value)) {
            // Each flag is tested against its own bit. For example, "04A0" is 0x0400 + 0x0080 +
            // 0x0020, which sets noVBand, firstColumn and firstRow, and clears the other three.
            look.firstRow = (*bits & 0x0020) != 0;
            look.lastRow = (*bits & 0x0040) != 0;
            look.firstColumn = (*bits & 0x0080) != 0;
            look.lastColumn = (*bits & 0x0100) != 0;
            look.noHBand = (*bits & 0x0200) != 0;
            look.noVBand = (*bits & 0x0400) != 0;
        }
    }
    // Each name is paired with its field, so one loop both applies the attribute overrides and
    // records which flags had no attribute.
    const std::pair<std::string_view, std::optional<bool>*> flags[] = {
        {"firstRow", &look.firstRow},       {"lastRow", &look.lastRow},
        {"firstColumn", &look.firstColumn}, {"lastColumn", &look.lastColumn},
        {"noHBand", &look.noHBand},         {"noVBand", &look.noVBand}};
    for (const auto& [name, flag] : flags) {
        override_flag(*element, name, *flag);
        // `*flag` tests whether the optional holds a value, true or false. A flag with a value but
        // no attribute of its own came from the `w:val` bits, and its name goes into impliedFlags.
        // For example, `w:val="04A0"` with only a firstRow attribute lists the other five.
        if (*flag && !w_attr(*element, name)) {
            if (!look.impliedFlags) look.impliedFlags.emplace();
            look.impliedFlags->emplace_back(name);
        }
    }
    return look;
}

// What the document table reader takes from a `tblPr`, with the changes
// the table reader takes from it.
constexpr std::string_view TABLE_PROPERTY_NAMES[] = {"tblW",
                                                     "jc",
                                                     "tblCellSpacing",
                                                     "tblInd",
                                                     "tblCellMar",
                                                     "shd",
                                                     "tblOverlap",
                                                     "tblpPr",
                                                     "bidiVisual",
                                                     "tblBorders",
                                                     "tblLayout",
                                                     "tblStyle",
                                                     "tblStyleRowBandSize",
                                                     "tblStyleColBandSize",
                                                     "tblLook",
                                                     "tblPrChange"};

// Each anchor is checked against margin, page and text. The two Spec attributes are kept as text,
// and the positions and distances are read as measures.
std::optional<FloatingTableProperties> read_floating(const XmlElement& tblPr) {
    const XmlElement* element = tblPr.child("w", "tblpPr");
    if (!element) return std::nullopt;
    auto anchor = [&](std::string_view name) {
        return attribute_choice(*element, name, {"margin", "page", "text"});
    };
    FloatingTableProperties floating;
    floating.horzAnchor = anchor("horzAnchor");
    floating.vertAnchor = anchor("vertAnchor");
    floating.tblpX = w_measure(*element, "tblpX");
    floating.tblpXSpec = w_text(*element, "tblpXSpec");
    floating.tblpY = w_measure(*element, "tblpY");
    floating.tblpYSpec = w_text(*element, "tblpYSpec");
    floating.topFromText = w_measure(*element, "topFromText");
    floating.bottomFromText = w_measure(*element, "bottomFromText");
    floating.leftFromText = w_measure(*element, "leftFromText");
    floating.rightFromText = w_measure(*element, "rightFromText");
    // A `tblpPr` from which none of these could be read gives nullopt, just as if it were absent.
    if (floating == FloatingTableProperties{}) return std::nullopt;
    return floating;
}

// The size must be a number in (0, MAX_BAND_SIZE]; anything else leaves the field unset.
std::optional<double> band_size(const XmlElement& tblPr, std::string_view name) {
    auto size = child_val_number(tblPr, name);
    if (!size || *size <= 0 || *size > MAX_BAND_SIZE) return std::nullopt;
    return size;
}

using MeasurementReader = std::optional<TableMeasurement> (*)(const XmlElement*);

// The reader passed in decides the rule for each side: lenient for document tables, strict for
// styles. Each of the six sides is read on its own.
std::optional<CellMargins> read_margins(const XmlElement* margins, MeasurementReader read) {
    if (!margins) return std::nullopt;
    CellMargins result;
    result.top = read(margins->child("w", "top"));
    result.bottom = read(margins->child("w", "bottom"));
    result.left = read(margins->child("w", "left"));
    result.right = read(margins->child("w", "right"));
    result.start = read(margins->child("w", "start"));
    result.end = read(margins->child("w", "end"));
    // Nullopt when the element is present but not one side could be read.
    if (result == CellMargins{}) return std::nullopt;
    return result;
}

// What both readers take the same way.
void read_common_fields(const XmlElement& tblPr, TableFormatting& f) {
    f.borders = read_border_set(tblPr.child("w", "tblBorders"));
    f.layout = read_child_choice(tblPr, "tblLayout", "type", {"fixed", "autofit"});
    f.styleId = child_val_text(tblPr, "tblStyle");
    f.styleRowBandSize = band_size(tblPr, "tblStyleRowBandSize");
    f.styleColBandSize = band_size(tblPr, "tblStyleColBandSize");
    f.look = read_table_look(tblPr);
}

}  // namespace

// Each gridCol adds a width, or 0 when none could be read. It also adds its index when the column
// has no `w:w` attribute at all. For example, columns without w and with w="2000" give widths [0,
// 2000] and without_width [0].
GridColumns read_grid_columns(const XmlElement& grid) {
    GridColumns columns;
    std::vector<double> widths;
    bool any_width = false;
    for (const XmlElement& column : grid.elements_matching("w", "gridCol")) {
        const double width = w_measure(column, "w").value_or(0);
        any_width |= width > 0;
        if (!column.attribute("w", "w"))
            columns.without_width.push_back(static_cast<std::uint32_t>(widths.size()));
        widths.push_back(width);
    }
    // When no width is above 0, the whole record is empty, and without_width is dropped with it.
    if (!any_width) return {};
    columns.widths = std::move(widths);
    return columns;
}

// True on any attribute of the grid itself, any child other than gridCol, or any gridCol attribute
// other than a plain whole-number `w:w`. The attribute name must be written exactly "w:w", and
// w="1in" returns true.
bool grid_says_more(const XmlElement& grid) {
    if (!grid.attributes().empty()) return true;
    for (const XmlElement& child : grid.elements()) {
        if (!child.is("w", "gridCol")) return true;
        for (const auto& attribute : child.attributes())
            if (attribute.name != "w:w" || !is_plain_whole_number(attribute.value)) return true;
    }
    return false;
}

std::optional<double> read_table_width(std::string_view text, std::string_view type) {
    // Under "pct", text that the percentage parser rejects falls through to the twips reading;
    // every other type goes straight to twips.
    if (type == "pct")
        if (auto fiftieths = parse_percent_fiftieths(text)) return fiftieths;
    return read_twips_measure(text);
}

// Lenient rule: the element alone makes a measurement. A `w:w` that is not a plain whole number,
// such as "1in", gets its twips value and also keeps its text in written, so the save can write it
// back as it was.
std::optional<TableMeasurement> read_table_measurement(const XmlElement* element) {
    if (!element) return std::nullopt;
    TableMeasurement measurement;
    auto type = w_attr(*element, "type");
    measurement.type =
        type && is_one_of(*type, {"dxa", "nil", "pct", "auto"}) ? std::string(*type) : "dxa";
    if (auto text = w_attr(*element, "w")) {
        // A `w:w` that cannot be read gives a value of 0 rather than dropping the measurement.
        measurement.value = read_table_width(*text, measurement.type).value_or(0);
        if (!is_plain_whole_number(*text)) measurement.written = std::string(*text);
    }
    return measurement;
}

// Needs both attributes and a readable value, otherwise nullopt. The type is kept as written and
// is not checked against the four known ones, and written is never set.
std::optional<TableMeasurement> read_style_table_measurement(const XmlElement* element) {
    if (!element) return std::nullopt;
    auto text = w_attr(*element, "w");
    auto type = w_text(*element, "type");
    if (!text || !type) return std::nullopt;
    auto value = read_table_width(*text, *type);
    if (!value) return std::nullopt;
    return TableMeasurement{*value, std::move(*type)};
}

std::optional<CellMargins> read_cell_margins(const XmlElement* margins) {
    return read_margins(margins, &read_table_measurement);
}

std::optional<CellMargins> read_style_cell_margins(const XmlElement* margins) {
    return read_margins(margins, &read_style_table_measurement);
}

// An attribute that is missing or empty counts as absent, through present. The theme fill is set
// on the same ColorValue that `w:fill` produced, or on a new one when there was none.
std::optional<ShadingProperties> read_table_shading(const XmlElement* shd) {
    if (!shd) return std::nullopt;
    ShadingProperties shading;
    auto present = [&](std::string_view name) -> std::optional<std::string_view> {
        auto value = w_attr(*shd, name);
        if (!value || value->empty()) return std::nullopt;
        return value;
    };
    if (auto fill = present("fill")) shading.fill = color_value_from_attrs(fill, {}, {}, {});
    if (auto theme = present("themeFill")) {
        // The theme fill joins the written fill, which stays beside it.
        if (!shading.fill) shading.fill = ColorValue{};
        ColorValue& fill = *shading.fill;
        fill.themeColor = std::string(*theme);
        // The fill's tint and shade need a non-empty value, unlike the color's tint and shade
        // below.
        if (auto tint = present("themeFillTint")) fill.themeTint = std::string(*tint);
        if (auto shade = present("themeFillShade")) fill.themeShade = std::string(*shade);
    }
    if (auto color = present("color")) shading.color = color_value_from_attrs(color, {}, {}, {});
    if (auto theme = present("themeColor")) {
        if (!shading.color) shading.color = ColorValue{};
        shading.color->themeColor = std::string(*theme);
        // An empty tint or shade is kept: it is what the document wrote.
        if (auto tint = w_attr(*shd, "themeTint")) shading.color->themeTint = std::string(*tint);
        if (auto shade = w_attr(*shd, "themeShade"))
            shading.color->themeShade = std::string(*shade);
    }
    if (auto pattern = present("val")) shading.pattern = std::string(*pattern);
    // A `shd` with no fill, color or pattern gives nullopt.
    if (!shading.color && !shading.fill && !shading.pattern) return std::nullopt;
    return shading;
}

// Reads the digit form first, then lets each attribute override its place, so an attribute wins
// over the digits. For example, val="100000000001" with lastRow="1" sets firstRow, lastRow and
// seCell to true and the other nine to false.
std::optional<ConditionalFormatStyle> read_conditional_format(const XmlElement* cnfStyle) {
    if (!cnfStyle) return std::nullopt;
    ConditionalFormatStyle f;
    // The twelve places run first row .. last column, then the vertical
    // bands before the horizontal ones, then the four corners.
    std::optional<bool>* places[] = {&f.firstRow, &f.lastRow,   &f.firstColumn, &f.lastColumn,
                                     &f.oddVBand, &f.evenVBand, &f.oddHBand,    &f.evenHBand,
                                     &f.nwCell,   &f.neCell,    &f.swCell,      &f.seCell};
    const auto value = w_attr(*cnfStyle, "val");
    if (value) {
        std::vector<char32_t> scalars;
        // Collection stops at thirteen scalars, which is enough to tell that the length is not
        // twelve without decoding a long value.
        for (std::size_t pos = 0; pos < value->size() && scalars.size() <= 12;)
            scalars.push_back(next_scalar(*value, pos));
        if (scalars.size() == 12)
            for (std::size_t i = 0; i < 12; ++i) *places[i] = scalars[i] == U'1';
    }
    override_flag(*cnfStyle, "firstRow", f.firstRow);
    override_flag(*cnfStyle, "lastRow", f.lastRow);
    override_flag(*cnfStyle, "firstColumn", f.firstColumn);
    override_flag(*cnfStyle, "lastColumn", f.lastColumn);
    override_flag(*cnfStyle, "oddHBand", f.oddHBand);
    override_flag(*cnfStyle, "evenHBand", f.evenHBand);
    override_flag(*cnfStyle, "oddVBand", f.oddVBand);
    override_flag(*cnfStyle, "evenVBand", f.evenVBand);
    // The four corner attributes map onto nwCell, neCell, swCell and seCell.
    override_flag(*cnfStyle, "firstRowFirstColumn", f.nwCell);
    override_flag(*cnfStyle, "firstRowLastColumn", f.neCell);
    override_flag(*cnfStyle, "lastRowFirstColumn", f.swCell);
    override_flag(*cnfStyle, "lastRowLastColumn", f.seCell);
    // The flags are read from both forms, but the save writes the digits:
    // the attribute form goes back as written.
    static constexpr std::string_view READ[] = {"val"};
    f.extraAttributes = unread_attributes(*cnfStyle, READ);
    // This check comes before the fallback below, so a `w:val` that set no place, with no other
    // attribute, gives nullopt.
    if (f == ConditionalFormatStyle{}) return std::nullopt;
    // Digits the save could not write back from the flags (another length,
    // a character other than 0 or 1) go back as written, in their place.
    if (value && !is_conditional_digits(*value))
        f.extraAttributes = unread_attributes(*cnfStyle, {});
    return f;
}

// A place counts only when it is true; a place that is false or absent writes nothing. Any kept
// attribute also makes the format written.
bool conditional_format_written(const std::optional<ConditionalFormatStyle>& format) {
    if (!format) return false;
    const ConditionalFormatStyle& f = *format;
    for (const std::optional<bool>* place :
         {&f.firstRow, &f.lastRow, &f.firstColumn, &f.lastColumn, &f.oddVBand, &f.evenVBand,
          &f.oddHBand, &f.evenHBand, &f.nwCell, &f.neCell, &f.swCell, &f.seCell})
        if (place->value_or(false)) return true;
    return !f.extraAttributes.empty();
}

// Reads the fields only document tables use, collects the written forms a save needs, then reads
// the common fields and the unread children. Nullopt when nothing at all came of the `tblPr`.
std::optional<TableFormatting> read_table_properties(const XmlElement* tblPr) {
    if (!tblPr) return std::nullopt;
    const XmlElement& p = *tblPr;
    TableFormatting f;
    f.width = read_table_measurement(p.child("w", "tblW"));
    if (auto jc = child_val_text(p, "jc")) {
        // "start" is stored as "left". Values outside left, center and right, such as "both",
        // leave justification unset.
        if (*jc == "start")
            f.justification = "left";
        else if (is_one_of(*jc, {"left", "center", "right"}))
            f.justification = std::move(jc);
    }
    f.cellSpacing = read_table_measurement(p.child("w", "tblCellSpacing"));
    f.indent = read_table_measurement(p.child("w", "tblInd"));
    f.cellMargins = read_cell_margins(p.child("w", "tblCellMar"));
    f.shading = read_table_shading(p.child("w", "shd"));
    f.overlap = read_child_choice(p, "tblOverlap", "val", {"never", "overlap"});
    f.floating = read_floating(p);
    // Collects the `tblPr`'s own attributes, and below the bidiVisual and floating written forms,
    // for the save to write back.
    KeptAttributeList kept;
    kept.keep_own_attributes(p);
    // An explicit off is not recorded for a document table.
    if (on_off_child(p, "bidiVisual") == true) {
        f.bidi = true;
        kept.keep_toggle(*p.child("w", "bidiVisual"));
    }
    // A position written otherwise than in whole twips ("1in") goes back as
    // written, with the attributes the record has no field for.
    if (const XmlElement* floating = p.child("w", "tblpPr"); floating && f.floating) {
        static constexpr std::string_view MEASURES[] = {
            "tblpX", "tblpY", "topFromText", "bottomFromText", "leftFromText", "rightFromText"};
        kept.keep_unread(*floating, {"horzAnchor", "vertAnchor", "tblpX", "tblpXSpec", "tblpY",
                                     "tblpYSpec", "topFromText", "bottomFromText",
                                     "leftFromText", "rightFromText"});
        // Each position and distance is checked for a written form other than a whole number of
        // twips.
        for (std::string_view measure : MEASURES) kept.keep_number(*floating, measure);
    }
    read_common_fields(p, f);
    // Children not in TABLE_PROPERTY_NAMES become extraElements.
    UnreadChildren unread(p, TABLE_PROPERTY_NAMES);
    // Whether `bidiVisual` counts among the unread children depends on whether bidi was set above.
    unread.keep_unless(f.bidi.has_value(), "bidiVisual");
    f.extraElements = unread.take();
    // The unread children are passed along, so this call can consider them when keeping foreign
    // attributes.
    kept.keep_foreign_attributes(p, unread);
    f.keptAttributes = kept.take_boxed();
    if (f == TableFormatting{}) return std::nullopt;
    return f;
}

// The style rule: strict measures and margins, no mapping of "start", the shared shading reader,
// and bidi taken as written, whether on or off. No unread children or attributes are kept.
std::optional<TableFormatting> read_style_table_properties(const XmlElement* tblPr) {
    if (!tblPr) return std::nullopt;
    const XmlElement& p = *tblPr;
    TableFormatting f;
    f.width = read_style_table_measurement(p.child("w", "tblW"));
    f.justification = read_child_choice(p, "jc", "val", {"left", "center", "right"});
    f.cellSpacing = read_style_table_measurement(p.child("w", "tblCellSpacing"));
    f.indent = read_style_table_measurement(p.child("w", "tblInd"));
    f.cellMargins = read_style_cell_margins(p.child("w", "tblCellMar"));
    f.shading = read_shading(p.child("w", "shd"));
    f.bidi = on_off_child(p, "bidiVisual");
    read_common_fields(p, f);
    if (f != TableFormatting{}) return f;
    // An element the style wrote but nothing could be read from still
    // marks the style as carrying table formatting.
    for (std::string_view name :
         {"tblW", "tblCellSpacing", "tblInd", "tblBorders", "tblCellMar", "tblLook", "shd"})
        if (p.child("w", name)) return f;
    return std::nullopt;
}

}  // namespace docx_parse
