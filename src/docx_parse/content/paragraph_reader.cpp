/*
 * Reads one `w:p` into the model's Paragraph. It first checks nesting and budget, then reads the
 * paraId, textId and extra attributes. Next comes an optional scan for a rendered page break ahead
 * of the content, then the `w:pPr` properties with their tracked changes and section properties,
 * then the inline content. The list marker and its indents are added last, and only when `w:pPr`
 * exists and gives formatting. Fresh textIds come from a xorshift seed shared through the context,
 * so their sequence follows the order paragraphs are read.
 */
#include "docx_parse/content/paragraph_reader.hpp"

#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse/properties/tracked_change_info.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::Descend;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

// The seed is a 32-bit xorshift state; every fresh textId of a package read
// advances it once, so the identifiers are a deterministic sequence in
// document order.
std::string fresh_text_id(std::uint32_t* seed) {
    // Without a seed, a local state is used and is dropped when the call returns.
    std::uint32_t local = 0;
    std::uint32_t& s = seed ? *seed : local;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The modulo keeps every id below 0x7FFFFFFF, the bound read_text_id accepts. `{:08X}` pads to
    // eight uppercase hex digits, e.g. a state of 0x80000000 gives 0x80000000 % 0x7FFFFFFF = 1,
    // written "00000001".
    return fmt::format("{:08X}", s % 0x7FFFFFFFu);
}

// `paraId`, `accepted_attribute` and `value` are set together, and only when the candidate's value
// parses. `paraIdAttribute` holds the name of an attribute whose value did not.
struct Identity {
    std::optional<std::string> paraId;
    std::optional<std::string> paraIdAttribute;
    std::optional<std::string_view> accepted_attribute;
    std::optional<std::uint32_t> value;  // paraId's, when usable
};

Identity read_identity(const XmlElement& p) {
    Identity identity;
    // The name para_id_attribute() reports is tried first, then an unprefixed `paraId`, then
    // `w:paraId`.
    std::optional<std::string_view> name = p.para_id_attribute();
    std::optional<std::string_view> candidate_name;
    if (name) {
        candidate_name = name;
    } else if (p.attribute_named("paraId")) {
        candidate_name = "paraId";
    } else if (p.attribute_named("w:paraId")) {
        candidate_name = "w:paraId";
    }
    bool usable = false;
    if (candidate_name) {
        std::optional<std::string_view> candidate = p.attribute_named(*candidate_name);
        identity.value = candidate ? parse_hex_para_id(*candidate) : std::nullopt;
        if (identity.value) {
            usable = true;
            identity.paraId = std::string(*candidate);
            identity.accepted_attribute = candidate_name;
        }
    }
    // An unusable name is kept only when the element itself reported it and it is not
    // `w14:paraId`. The two fallback names never land here.
    if (name && *name != "w14:paraId" && !usable) identity.paraIdAttribute = std::string(*name);
    return identity;
}

std::optional<std::string> read_text_id(const XmlElement& p, std::uint32_t* seed) {
    std::optional<std::string_view> value = p.attribute("w14", "textId");
    if (!value) value = p.attribute("w", "textId");
    // With no textId at all, the result is empty and the seed does not advance.
    if (!value) return std::nullopt;
    // One below the paraId bound: 0x7FFFFFFF is not a usable textId.
    if (auto parsed = parse_eight_hex_digits(*value); parsed && *parsed < 0x7FFFFFFFu)
        return std::string(*value);
    // A textId that is not eight hex digits below 0x7FFFFFFF is replaced by a fresh one, advancing
    // the seed.
    return fresh_text_id(seed);
}

// These are run children that count as content: meeting one before any page break means the break
// does not come first.
bool decides_content(std::string_view local) {
    static const std::unordered_set<std::string_view> CONTENT = {"cr",
                                                                 "t",
                                                                 "tab",
                                                                 "sym",
                                                                 "pict",
                                                                 "ptab",
                                                                 "pgNum",
                                                                 "object",
                                                                 "drawing",
                                                                 "fldChar",
                                                                 "dayLong",
                                                                 "yearLong",
                                                                 "dayShort",
                                                                 "instrText",
                                                                 "separator",
                                                                 "monthLong",
                                                                 "yearShort",
                                                                 "softHyphen",
                                                                 "endnoteRef",
                                                                 "monthShort",
                                                                 "footnoteRef",
                                                                 "noBreakHyphen",
                                                                 "endnoteReference",
                                                                 "footnoteReference",
                                                                 "continuationSeparator"};
    return CONTENT.contains(local);
}

// These are the wrappers the scan descends through to reach nested runs. Any other element outside
// a run is stepped over.
bool is_scan_container(std::string_view local) {
    return local == "sdt" || local == "ins" || local == "del" || local == "moveTo" ||
           local == "moveFrom" || local == "smartTag" || local == "hyperlink" ||
           local == "fldSimple" || local == "customXml" || local == "sdtContent" ||
           is_direction_wrapper(local);
}

// Applies the level's indents that the paragraph does not override.
void apply_level_indents(Paragraph& paragraph, const ParagraphFormatting& formatting,
                         bool num_pr_from_style, const BlockReadContext& context,
                         const XmlElement& pPr) {
    // Only attach_list_rendering calls this, after it has checked `context.lists` and set
    // `listRendering`, so both dereferences hold.
    const ListServices& lists = *context.lists;
    ListRendering& rendering = *paragraph.listRendering;
    if (!lists.find_numbering_level) return;
    std::optional<ListLevel> level =
        lists.find_numbering_level(*context.numbering, rendering.numId, rendering.level);
    // Nothing is applied when the level carries no paragraph properties.
    if (!level || !level->pPr) return;

    bool left_override = false;
    bool first_line_override = false;
    // Style indents count as overrides only when numPr came from the style. The basedOn chain is
    // followed, and the visited set ends cycles such as A based on B based on A.
    if (num_pr_from_style && formatting.styleId && lists.find_style) {
        std::unordered_set<std::string> visited;
        std::optional<std::string> id = formatting.styleId;
        while (id && visited.insert(*id).second) {
            std::optional<StyleParagraphInfo> style = lists.find_style(*id);
            if (!style) break;
            if (const ParagraphFormatting* style_pPr = style->pPr) {
                if (style_pPr->indentLeft || style_pPr->indentLeftChars) left_override = true;
                if (style_pPr->indentFirstLine || style_pPr->hangingIndent ||
                    style_pPr->indentFirstLineChars)
                    first_line_override = true;
            }
            // The walk stops once both indents are known to be overridden.
            if (left_override && first_line_override) break;
            if (!style->basedOn) break;
            id = std::string(*style->basedOn);
        }
    }
    // Any left or start attribute on direct `w:ind` overrides the left indent, whatever its value.
    // A first-line or hanging attribute overrides only when it is not zero. For example,
    // `w:hanging="0"` leaves the level's first-line indent in place, while a value that does not
    // parse still counts as an override.
    if (const XmlElement* ind = pPr.child("w", "ind")) {
        for (std::string_view name : {"left", "start", "leftChars", "startChars"})
            if (ind->attribute("w", name)) left_override = true;
        for (std::string_view name : {"firstLine", "hanging", "firstLineChars", "hangingChars"}) {
            auto value = ind->attribute("w", name);
            if (!value) continue;
            // A measure may carry a unit ("0.5pt"); a count of characters never does.
            auto number = name.ends_with("Chars") ? platform::xml::parse_leading_number(*value)
                                                  : properties::read_twips_measure(*value);
            if (number && *number == 0) continue;
            first_line_override = true;
            break;
        }
    }
    // The level supplies each indent only where nothing overrode it.
    if (!left_override) rendering.indentLeft = level->pPr->indentLeft;
    if (!first_line_override) {
        // First-line and hanging are taken together, so a level's hanging indent never mixes with
        // a paragraph's own first-line setting.
        rendering.indentFirstLine = level->pPr->indentFirstLine;
        rendering.hangingIndent = level->pPr->hangingIndent;
    }
}

void attach_list_rendering(Paragraph& paragraph, const BlockReadContext& context,
                           const XmlElement& pPr) {
    ParagraphFormatting& formatting = *paragraph.formatting;
    const ListServices* lists = context.lists;
    bool from_style = false;
    // With no direct numPr, only the paragraph's own style is asked, not its basedOn chain.
    // `numPrFromStyle` records that the value was inherited.
    if (!formatting.numPr && formatting.styleId && lists && lists->find_style) {
        std::optional<StyleParagraphInfo> style = lists->find_style(*formatting.styleId);
        if (style && style->pPr && style->pPr->numPr) {
            formatting.numPr = style->pPr->numPr;
            formatting.numPrFromStyle = style->pPr->numPr;
            from_style = true;
        }
    }
    // No marker is built without numPr, a numbering part and a renderer.
    if (!formatting.numPr || !context.numbering || !lists || !lists->render_list_marker) return;
    paragraph.listRendering = lists->render_list_marker(formatting.numPr->numId,
                                                        formatting.numPr->ilvl, *context.numbering);
    if (!paragraph.listRendering) return;
    // Only bullet markers are normalized; numbered markers stay as rendered.
    if (paragraph.listRendering->isBullet)
        paragraph.listRendering->marker = normalize_bullet_marker(paragraph.listRendering->marker);
    apply_level_indents(paragraph, formatting, from_style, context, pPr);
}

std::expected<void, DocxReadError> read_paragraph_properties_into(Paragraph& paragraph,
                                                                  const XmlElement& pPr,
                                                                  const BlockReadContext& context) {
    // Direct properties are read first because each `pPrChange` record is read against them.
    paragraph.formatting = read_direct_paragraph_properties(pPr, context.theme);
    std::vector<ParagraphPropertyChange> changes;
    for (const XmlElement& change : pPr.elements_matching("w", "pPrChange"))
        if (auto record =
                read_paragraph_property_change(change, context.theme, paragraph.formatting))
            changes.push_back(std::move(*record));
    if (!changes.empty()) paragraph.propertyChanges = std::move(changes);
    // The paragraph mark's own insertion or deletion sits in the mark's `rPr`.
    if (const XmlElement* mark = pPr.child("w", "rPr")) {
        if (const XmlElement* ins = mark->child("w", "ins"))
            paragraph.pPrIns = read_paragraph_mark_change(*ins);
        if (const XmlElement* del = mark->child("w", "del"))
            paragraph.pPrDel = read_paragraph_mark_change(*del);
    }
    // With no section reader in the context, the `sectPr` is kept as raw XML instead.
    if (const XmlElement* sectPr = pPr.child("w", "sectPr")) {
        if (context.read_section_properties) {
            paragraph.sectionProperties = context.read_section_properties(*sectPr);
        } else {
            std::string xml;
            platform::xml::write_raw_xml(*sectPr, xml);
            paragraph.rawSectionPropertiesXml = std::move(xml);
        }
    }
    return {};
}

}  // namespace

PageBreakScanResult scan_rendered_page_break_before(const XmlElement& p) {
    PageBreakScanResult result;
    // Walks in document order, bounded by XML_DEPTH_CEILING, and stops at the first run child that
    // decides. Elements outside runs that are not containers, such as properties or bookmarks, are
    // stepped over.
    platform::xml::walk_descendants(p, XML_DEPTH_CEILING, [&](const XmlNode& node) {
        if (!node.is_element()) return Descend::Over;
        const XmlElement& child = node.as_element();
        std::string_view local = child.local_name();
        // A rendered break outside a run only raises the flag; it decides nothing.
        if (local == "lastRenderedPageBreak") {
            result.last_rendered_break_seen = true;
        } else if (is_scan_container(local)) {
            return Descend::Into;
        } else if (local == "r") {
            for (const XmlElement& item : child.elements()) {
                std::string_view item_local = item.local_name();
                if (item_local == "br") {
                    // The first break decides. A page break comes first; any other type counts as
                    // content, e.g. `w:type="column"` yields ContentFirst.
                    result.answer = item.attribute("w", "type") == "page"
                                        ? PageBreakScan::PageBreakFirst
                                        : PageBreakScan::ContentFirst;
                    return Descend::Stop;
                }
                if (decides_content(item_local)) {
                    result.answer = PageBreakScan::ContentFirst;
                    return Descend::Stop;
                }
                // A rendered break inside a run, ahead of any deciding child, is noted as well.
                if (item_local == "lastRenderedPageBreak") result.last_rendered_break_seen = true;
            }
        }
        return Descend::Over;
    });
    // The answer stays Undecided when no run held a break or content.
    return result;
}

std::optional<TrackedChangeInfo> read_paragraph_mark_change(const XmlElement& change) {
    auto id_text = change.attribute("w", "id");
    // Without a numeric id the change yields nothing, so no record carries a made-up id.
    if (!id_text) return std::nullopt;
    auto id = platform::xml::parse_leading_number(*id_text);
    if (!id) return std::nullopt;
    TrackedChangeInfo info;
    info.id = *id;
    // A missing author becomes empty; an empty date is treated as absent.
    info.author = std::string(change.attribute("w", "author").value_or(""));
    if (auto date = change.attribute("w", "date"); date && !date->empty())
        info.date = std::string(*date);
    return info;
}

std::string normalize_bullet_marker(std::string_view marker) {
    // A blank marker shows as the plain bullet.
    if (platform::xml::is_white_space_only(marker)) return "•";
    std::size_t pos = 0;
    char32_t first = properties::next_scalar(marker, pos);
    // Characters outside the basic plane decide by their high surrogate.
    char32_t c = first > 0xFFFF ? 0xD800 + ((first - 0x10000) >> 10) : first;
    switch (c) {
        case U'-':
            return "-";
        case U'>':
            return ">";
        case U'n':
        case 0xA7:
        case 0x25A0:
        case 0xF06E:
        case 0xF0A7:
            return "■";
        case U'o':
        case U'q':
        case 0x25CB:
        case 0xF06F:
            return "○";
        case U'u':
        case 0x25C6:
            return "◆";
        case U'v':
            return "❖";
        case 0xA8:
        case 0xFB:
        case 0xFC:
        case 0xFE:
        case 0xF0FC:
            return "✓";
        case 0xB7:
        case 0x2022:
        case 0xF0B7:
            return "•";
        case 0x2013:
            return "–";
        case 0x2014:
            return "—";
        case 0x25A1:
            return "□";
        case 0x25C7:
            return "◇";
        case 0x25CF:
            return "●";
        default:
            break;
    }
    // Unmatched control characters and private-use characters fall back to the plain bullet.
    // Anything else is returned whole, not just its first character.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) return "•";
    return std::string(marker);
}

std::expected<Paragraph, DocxReadError> read_paragraph(const XmlElement& p,
                                                       const BlockReadContext& context,
                                                       std::uint64_t depth, RenderedBreaks breaks,
                                                       std::vector<RunItem>* run_items) {
    // Nesting and the paragraph budget are checked before anything is read, so an over-limit
    // paragraph fails before any work is done.
    TDX_TRY_VOID(check_nesting(context, depth));
    TDX_TRY_VOID(context.budget->count_paragraph(context.partName));

    Paragraph paragraph;
    Identity identity = read_identity(p);
    paragraph.paraId = std::move(identity.paraId);
    // Only parsed paraIds are noted with the context's registry.
    if (identity.value && context.para_ids) context.para_ids->note(*identity.value);
    paragraph.paraIdAttribute = std::move(identity.paraIdAttribute);
    // The accepted paraId attribute is left out so it is not stored twice.
    for (const auto& attribute :
         collect_extra_paragraph_attributes(p.attributes(), identity.accepted_attribute))
        paragraph.extraAttributes.push_back(
            {std::string(attribute.name), std::string(attribute.value)});
    if (context.budget->record_source_ordinals()) paragraph.sourceOrdinal = p.source_ordinal();
    paragraph.textId = read_text_id(p, context.seed);

    // Only a page break, or a rendered break seen before the content, can
    // put the mark there: a part with neither needs no scan.
    if (breaks == RenderedBreaks::Recorded &&
        (p.tree_may_hold("br") || p.tree_may_hold("lastRenderedPageBreak"))) {
        // The mark is set when the page break comes first, or when content comes first but a
        // rendered break was seen before it. Undecided never sets it.
        PageBreakScanResult scan = scan_rendered_page_break_before(p);
        if (scan.answer == PageBreakScan::PageBreakFirst ||
            (scan.answer == PageBreakScan::ContentFirst && scan.last_rendered_break_seen))
            paragraph.renderedPageBreakBefore = true;
    }

    const XmlElement* pPr = p.child("w", "pPr");
    if (pPr) TDX_TRY_VOID(read_paragraph_properties_into(paragraph, *pPr, context));

    // Wrapper spans go straight into the paragraph; `run_items` is passed through for the caller.
    paragraph.content = TDX_TRY(read_inline_content(p, context, depth, RunTextMode::Normal,
                                                    run_items, &paragraph.wrappers));

    // List rendering needs the formatting read above, including its style id, so it runs after
    // properties.
    if (pPr && paragraph.formatting) attach_list_rendering(paragraph, context, *pPr);
    return paragraph;
}

}  // namespace docx_parse
