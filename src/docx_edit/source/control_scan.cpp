/*
 * Finds the content controls (w:sdt) of source XML in two ways. scan_xml_controls walks a raw item
 * or comment subtree by local names alone. It appends one SourceControlRecord per control in
 * document order, with the record index of the enclosing control as its parent. walk_part_controls
 * walks a whole part through a NamespaceScope stack of xmlns bindings, so an element counts only
 * where its prefix resolves to WordprocessingML. For each control it builds content facts with
 * FactsBuilder, checks for a properties mismatch, and finds a paragraph id. Both walks share one
 * ElementPath of element-child indexes, pushed before each recursion and popped after, so on
 * return it is the caller's own path again.
 */
#include "docx_edit/source/control_scan.hpp"

#include <algorithm>
#include <array>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_parse/content/sdt_properties_reader.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/xml/namespaces.hpp"

namespace docx_edit::source {
namespace {

using platform::xml::XmlElement;

using docx_parse::properties::is_one_of;

// Matches on the local name only, whatever prefix the child carries.
const XmlElement* first_child(const XmlElement& element, std::string_view local) {
    return element.child_by_local_name(local);
}

// ---- the control scan of a subtree

bool is_block_control(const XmlElement& sdt, std::string_view container) {
    // The sdtContent's own children decide first: a paragraph, table, row or cell there makes a
    // block control.
    if (const XmlElement* content = first_child(sdt, "sdtContent"))
        for (const XmlElement& child : content->elements())
            if (is_one_of(child.local_name(), {"p", "tbl", "tr", "tc"})) return true;
    // Otherwise the parent decides. Directly inside a cell, header, footer, body, note, comment,
    // text box or doc part body a control stands at block level even with empty content; inside a
    // w:p container it is inline.
    return is_one_of(container, {"tc", "hdr", "ftr", "body", "comment", "endnote", "footnote",
                                 "txbxContent", "docPartBody"});
}

// The element becomes the container of each child, so is_block_control sees the child's true
// parent.
void scan_children(const XmlElement& element, ElementPath& path, const SourceOrigin& origin,
                   std::optional<std::size_t> parent, std::vector<SourceControlRecord>& out) {
    // Indexes count elements only, so text between elements never shifts a path.
    std::uint32_t index = 0;
    for (const XmlElement& child : element.elements()) {
        path.push_back(index++);
        scan_xml_controls(child, element.local_name(), path, origin, parent, out);
        path.pop_back();
    }
}

// ---- facts of a control's content

struct FactsBuilder {
    // The facts the methods below accumulate over one control's content.
    ControlContentFacts facts;

    // Keeps distinct qualified names in the order first met, at most MAX_FACT_NAMES (8). A ninth
    // distinct name is dropped, but tracked and non_text still set their flags.
    void name(std::string_view qualified) {
        auto& names = facts.names;
        if (names.size() < MAX_FACT_NAMES &&
            std::find(names.begin(), names.end(), qualified) == names.end())
            names.emplace_back(qualified);
    }
    void tracked(std::string_view qualified) {
        facts.tracked = true;
        name(qualified);
    }
    void non_text(std::string_view qualified) {
        facts.non_text = true;
        name(qualified);
    }

    // Children that carry plain text or layout marks add nothing to the facts.
    void run(const XmlElement& run) {
        for (const XmlElement& child : run.elements()) {
            const std::string_view local = child.local_name();
            if (is_one_of(local, {"t", "tab", "sym", "cr", "softHyphen", "noBreakHyphen",
                                  "lastRenderedPageBreak"}))
                continue;
            if (local == "br") {
                const auto type = child.attribute("w", "type");
                // A break with no w:type, or a textWrapping one, reads as text; a w:type="page"
                // break sets non_text and records "w:br".
                if (!type || *type == "textWrapping") continue;
                non_text(child.name());
            } else if (local == "rPr") {
                // Only a property revision inside rPr counts; ordinary run formatting adds
                // nothing.
                if (first_child(child, "rPrChange") != nullptr) tracked("w:rPrChange");
            } else if (local == "delText" || local == "delInstrText") {
                tracked(child.name());
            } else {
                // Any other run child, such as a drawing or field character, makes the content
                // non-text.
                non_text(child.name());
            }
        }
    }

    // A property revision is tracked, while a section break is only named, with no flag. Revision
    // marks on the paragraph mark set tracked once, because the loop stops at the first one.
    void paragraph_properties(const XmlElement& p_pr) {
        if (const XmlElement* change = first_child(p_pr, "pPrChange")) tracked(change->name());
        if (const XmlElement* section = first_child(p_pr, "sectPr")) name(section->name());
        if (const XmlElement* r_pr = first_child(p_pr, "rPr"))
            for (const XmlElement& mark : r_pr->elements())
                if (is_one_of(mark.local_name(),
                              {"ins", "del", "moveTo", "moveFrom", "rPrChange"})) {
                    tracked("w:pPr/w:rPr");
                    break;
                }
    }

    // Runs and pPr are inspected further, revision wrappers are tracked, and nested controls, math
    // and simple fields are non-text. Proofing marks are ignored; anything else, such as a
    // hyperlink or bookmark, is only named.
    void paragraph(const XmlElement& p) {
        for (const XmlElement& child : p.elements()) {
            const std::string_view local = child.local_name();
            if (local == "r")
                run(child);
            else if (local == "pPr")
                paragraph_properties(child);
            else if (is_one_of(local, {"ins", "del", "moveTo", "moveFrom"}))
                tracked(child.name());
            else if (is_one_of(local, {"sdt", "oMath", "oMathPara", "fldSimple"}))
                non_text(child.name());
            else if (local != "proofErr")
                name(child.name());
        }
    }

    // Every sdtContent is visited, and its top level may hold runs (inline control) or paragraphs
    // and tables (block control). These tests use local names, without namespace resolution.
    void content(const XmlElement& sdt) {
        for (const XmlElement& content : sdt.elements_by_local_name("sdtContent")) {
            for (const XmlElement& child : content.elements()) {
                const std::string_view local = child.local_name();
                if (local == "p")
                    paragraph(child);
                else if (local == "r")
                    run(child);
                else if (is_one_of(local, {"ins", "del", "moveTo", "moveFrom"}))
                    tracked(child.name());
                else if (is_one_of(local, {"tbl", "sdt", "oMath", "oMathPara", "fldSimple"}))
                    non_text(child.name());
                else if (local != "proofErr")
                    name(child.name());
            }
        }
    }
};

// ---- the namespace-aware part walk

class NamespaceScope {
  public:
    // Pushes the element's declarations; returns how many it pushed.
    std::size_t enter(const XmlElement& element) {
        // A bare xmlns binds the empty prefix; xmlns:x binds "x", since substr(6) drops "xmlns:".
        // The returned count lets leave pop exactly these bindings, so the bindings stay a stack
        // that follows the element nesting.
        std::size_t pushed = 0;
        for (const auto& attribute : element.attributes()) {
            if (attribute.name == "xmlns") {
                bindings_.emplace_back(std::string_view(), attribute.value);
                ++pushed;
            } else if (attribute.name.starts_with("xmlns:")) {
                bindings_.emplace_back(attribute.name.substr(6), attribute.value);
                ++pushed;
            }
        }
        return pushed;
    }
    // Must get the count that enter returned for the same element, once that element's subtree is
    // done.
    void leave(std::size_t pushed) { bindings_.resize(bindings_.size() - pushed); }

    // Whether the prefix (empty for none) is bound to WordprocessingML. The
    // part's reader names the main namespace's elements w: under whatever
    // prefix the part bound it to, so w counts where nothing rebinds it.
    bool is_wordprocessingml(std::string_view prefix) const {
        // Searching from the innermost binding lets nearer declarations shadow outer ones. An
        // unbound prefix counts only when it is "w", and an unprefixed element with no default
        // binding does not count.
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
            if (it->first == prefix) return docx_parse::is_wordprocessingml_namespace(it->second);
        return prefix == "w";
    }
    bool is_w(const XmlElement& element, std::string_view local) const {
        return element.local_name() == local && is_wordprocessingml(element.prefix().value_or(""));
    }

  private:
    // Prefix and namespace pairs, innermost last.
    std::vector<std::pair<std::string_view, std::string_view>> bindings_;
};

// Splits at the first colon: "w:val" gives prefix "w" and local "val"; "val" gives an empty prefix
// and local "val".
std::string_view prefix_of(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}
std::string_view local_of(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// What the source's own w:sdtPr says of the lock and the data binding, read
// with its namespaces resolved.
struct SourceProperties {
    std::optional<std::string> lock;
    bool data_binding = false;
};

// Reads every WordprocessingML sdtPr child of the control, entering each level's namespace
// declarations so they apply to its own prefix. A lock with no namespaced val reads "unlocked"; an
// unprefixed val is passed over, and among prefixed ones the first bound to WordprocessingML wins.
// A later lock overwrites an earlier one.
SourceProperties read_source_properties(const XmlElement& sdt, NamespaceScope& scope) {
    SourceProperties out;
    for (const XmlElement& sdt_pr : sdt.elements()) {
        const std::size_t pr_pushed = scope.enter(sdt_pr);
        if (scope.is_w(sdt_pr, "sdtPr")) {
            for (const XmlElement& child : sdt_pr.elements()) {
                const std::size_t pushed = scope.enter(child);
                if (scope.is_w(child, "lock")) {
                    std::string value = "unlocked";
                    for (const auto& attribute : child.attributes()) {
                        const std::string_view prefix = prefix_of(attribute.name);
                        if (!prefix.empty() && local_of(attribute.name) == "val" &&
                            scope.is_wordprocessingml(prefix)) {
                            value = std::string(attribute.value);
                            break;
                        }
                    }
                    out.lock = std::move(value);
                } else if (scope.is_w(child, "dataBinding")) {
                    out.data_binding = true;
                }
                scope.leave(pushed);
            }
        }
        scope.leave(pr_pushed);
    }
    return out;
}

// The model reader takes the first child named sdtPr by local name. The source read resolves
// namespaces. The control mismatches when their lock values differ, or when only one of them sees
// a data binding; with no lock and no binding on either side they agree.
bool properties_mismatch(const XmlElement& sdt, NamespaceScope& scope) {
    const auto model = docx_parse::read_sdt_properties(first_child(sdt, "sdtPr"), nullptr, nullptr);
    const SourceProperties source = read_source_properties(sdt, scope);
    const bool locks_agree = model.lock == source.lock;
    const bool bindings_agree = model.dataBinding.has_value() == source.data_binding;
    return !(locks_agree && bindings_agree);
}

// The paraId lives in the w14 namespace; a paragraph without one gives none.
std::optional<std::string> para_id_of(const XmlElement& p) {
    const auto id = p.attribute("w14", "paraId");
    return id ? std::optional<std::string>(*id) : std::nullopt;
}

// The paraId of the first "p" of the first sdtContent: a block control's own.
std::optional<std::string> first_content_para_id(const XmlElement& sdt) {
    const XmlElement* content = first_child(sdt, "sdtContent");
    const XmlElement* p = content ? first_child(*content, "p") : nullptr;
    return p ? para_id_of(*p) : std::nullopt;
}

// Recursion follows the element tree, whose depth the reader holds under
// the XML depth ceiling.
void walk(const XmlElement& element, NamespaceScope& scope, ElementPath& path,
          const std::optional<std::string>& paragraph_id, std::vector<PartControl>& out) {
    // The element's own declarations are entered before its name is tested, so an xmlns on the
    // element itself governs its prefix. They are left only after its whole subtree.
    const std::size_t pushed = scope.enter(element);
    std::optional<std::string> current = paragraph_id;
    // A paragraph replaces the inherited id even when it has none, so an outer paragraph's id
    // never reaches a control inside an inner paragraph without a paraId.
    if (scope.is_w(element, "p")) current = para_id_of(element);
    if (scope.is_w(element, "sdt")) {
        FactsBuilder facts;
        facts.content(element);
        facts.facts.properties_mismatch = properties_mismatch(element, scope);
        std::optional<std::string> id = current;
        // Without an enclosing paragraph id, a control with child nodes takes the paraId of its
        // first content paragraph, as a block control does.
        if (!id && !element.children().empty()) id = first_content_para_id(element);
        // The pointer refers into the tree under root and stays valid only while that tree lives.
        out.push_back(PartControl{std::move(facts.facts), path, &element, std::move(id)});
    }
    // The walk goes on into a control, so nested controls are listed after their parent, in
    // document order.
    std::uint32_t index = 0;
    for (const XmlElement& child : element.elements()) {
        path.push_back(index++);
        walk(child, scope, path, current, out);
        path.pop_back();
    }
    scope.leave(pushed);
}

}  // namespace

// For example, story "body", ordinal 3 and path {0,2} give "body|raw3#0/2"; an empty path gives
// "body|raw3#".
std::string raw_control_id(std::string_view story, std::uint64_t ordinal, const ElementPath& path) {
    std::string out = std::string(story) + "|raw" + std::to_string(ordinal) + "#";
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += '/';
        out += std::to_string(path[i]);
    }
    return out;
}

void scan_xml_controls(const XmlElement& element, std::string_view container, ElementPath& path,
                       const SourceOrigin& origin, std::optional<std::size_t> parent,
                       std::vector<SourceControlRecord>& out) {
    // Non-control elements only pass through, handing on the same parent to their children.
    if (element.local_name() != "sdt") {
        scan_children(element, path, origin, parent, out);
        return;
    }
    SourceControlRecord record;
    record.raw_ordinal = origin.raw_ordinal;
    record.parent = parent;
    record.properties =
        docx_parse::read_sdt_properties(first_child(element, "sdtPr"), nullptr, nullptr);
    record.story = origin.story;
    // With a known part the anchor is the part path, its digest and the element path. Otherwise it
    // is a raw item id, with ordinal 0 when the origin has none.
    if (origin.part)
        record.anchor = Anchor{SourcePartAnchor{*origin.part, origin.digest, path}};
    else
        record.anchor = Anchor{ControlAnchor{
            origin.story, raw_control_id(origin.story, origin.raw_ordinal.value_or(0), path)}};
    record.block = is_block_control(element, container);
    // The record's index, taken before the push, becomes the parent of every control nested inside
    // it.
    const std::size_t index = out.size();
    out.push_back(std::move(record));
    scan_children(element, path, origin, index, out);
}

std::vector<PartControl> walk_part_controls(const XmlElement& root) {
    std::vector<PartControl> out;
    NamespaceScope scope;
    ElementPath path;
    walk(root, scope, path, std::nullopt, out);
    return out;
}

std::string control_properties_text(const XmlElement* sdt_pr) {
    // No sdtPr gives the empty text.
    if (sdt_pr == nullptr) return {};
    return seed::properties_xml_without_placeholder(sdt_pr->to_xml_string());
}

// Recurses through array elements and object member values. An object counts when its "type"
// member is the string "blockSdt" or "inlineSdt"; scalars give false.
bool json_contains_content_control(const seed::JsonValue& value) {
    if (value.is_array()) {
        for (const auto& element : value.as_array())
            if (json_contains_content_control(element)) return true;
        return false;
    }
    if (!value.is_object()) return false;
    if (const seed::JsonValue* type = value.as_object().find("type");
        type && type->is_string() &&
        (type->as_string() == "blockSdt" || type->as_string() == "inlineSdt"))
        return true;
    for (const auto& member : value.as_object().members())
        if (json_contains_content_control(member.value)) return true;
    return false;
}

bool comment_contains_content_control(const seed::CommentBlocks& blocks) {
    // The JSON values are searched first; the records are converted to JSON only if those hold no
    // control.
    for (const seed::JsonValue& value : blocks.values)
        if (json_contains_content_control(value)) return true;
    // A control can sit anywhere a record holds content, text boxes kept as
    // JSON included; asked only of comments the source does not locate, so
    // their records are searched in their JSON form.
    for (const docx_parse::BlockContent& record : blocks.records)
        if (json_contains_content_control(docx_parse::BLOCK_CONTENT.to_value(record))) return true;
    return false;
}

}  // namespace docx_edit::source
