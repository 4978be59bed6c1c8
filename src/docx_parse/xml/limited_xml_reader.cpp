#include "docx_parse/xml/limited_xml_reader.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docx_parse/xml/namespaces.hpp"
#include "platform/core/expected.hpp"
#include "platform/unicode/utf16_units.hpp"
#include "platform/xml/byte_scan.hpp"
#include "platform/xml/encoding.hpp"
#include "platform/xml/pull_reader.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/tree_builder.hpp"

namespace docx_parse {

namespace {

namespace px = platform::xml;

constexpr std::string_view UTF8_FAILURE = "cannot decode input using UTF-8";

using Result = std::expected<void, DocxReadError>;

// One read of one part. Holds the builder, the pull reader and the
// namespace declarations in scope; dropped whole at the first failure.
class LimitedReader {
  public:
    // The tree keeps the part's text once (adopting `owned` when given, or
    // viewing `text` when the caller keeps it); names and plain text are
    // views into it, never copied token by token.
    LimitedReader(std::string_view text, std::string owned, PartText kept, std::string_view part,
                  ParseBudget& budget, BodyChildReader* body)
        : body_(body),
          text_(!owned.empty()           ? builder_.arena().adopt(std::move(owned))
                : kept == PartText::Kept ? text
                                         : builder_.arena().copy(text)),
          part_(part),
          budget_(budget),
          reader_(text_),
          valid_utf8_(
              platform::xml::byte_scan::all_ascii(text_.data(), text_.data() + text_.size()) ||
              platform::unicode::is_valid_utf8(text_)) {
        const px::byte_scan::MarkupCounts counts =
            px::byte_scan::count_markup(text_.data(), text_.data() + text_.size());
        builder_.reserve_for(body_ ? at_most_a_batch(counts) : counts);
        // Limits a part cannot reach by its counts are not checked element
        // by element: fewer start tags than the depth limit cannot nest that
        // deep, no more '=' than the attribute limit cannot give an element
        // more well-formed attributes, and decoded names and values are
        // never longer than the part.
        const ParseLimits& limits = budget_.limits();
        check_depth_ = counts.start_tags >= effective_xml_depth(limits);
        check_attribute_count_ = counts.equals > limits.attributes_per_element;
        check_attribute_bytes_ = text_.size() > limits.attribute_bytes;
    }

    std::expected<XmlTree, DocxReadError> run();

  private:
    // A body read child by child keeps at most about this many elements of
    // its taken children before dropping them: a few hundred paragraphs, a
    // tree that stays in the cache.
    static constexpr std::size_t BODY_BATCH_ELEMENTS = 4096;

    static px::byte_scan::MarkupCounts at_most_a_batch(px::byte_scan::MarkupCounts counts) {
        constexpr std::size_t MOST = 2 * BODY_BATCH_ELEMENTS;
        counts.start_tags = std::min(counts.start_tags, MOST);
        counts.bang_tags = std::min(counts.bang_tags, MOST);
        counts.equals = std::min(counts.equals, 2 * MOST);
        counts.text_starts = std::min(counts.text_starts, MOST);
        return counts;
    }

    struct Declaration {
        std::string_view name;    // "xmlns" or "xmlns:p"
        std::string_view prefix;  // empty for "xmlns"
        std::string_view uri;
        std::size_t depth;     // builder depth of the declaring element
        std::size_t shadowed;  // earlier declaration of the prefix, or NONE
        bool main_alias;       // binds the main namespace to a prefix other than w
    };
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    DocxReadError malformed(std::string message, std::uint64_t offset) const {
        return DocxReadError::malformed_xml(part_, std::move(message), offset);
    }
    DocxReadError limit(std::string_view name) const { return budget_limit_error(part_, name); }
    DocxReadError unsafe(std::string_view reason) const {
        return DocxReadError::unsafe_xml(part_, reason);
    }

    // One event that is not the end of input.
    Result take(const px::XmlEvent& event);
    Result start_element(const px::XmlEvent& event);
    Result add_attribute(const px::RawXmlAttribute& raw, const px::XmlEvent& event,
                         std::uint64_t& bytes);
    Result end_element();
    Result text(std::string_view raw, bool cdata);
    Result reference(std::string_view name);
    void record_paragraph();
    void push_declarations();
    void pop_declarations();
    bool is_main_alias(std::string_view prefix) const;
    // Returns whether the element is now named w:p.
    bool name_main_namespace_as_w();
    Result capture_legacy_namespaces();
    void collect_ancestor_declarations(std::size_t count);
    std::unordered_set<std::string_view> used_prefixes();
    void start_body_child_or_body(std::string_view name);
    void take_body_child();
    void drop_taken_body_children();

    BodyChildReader* body_;       // null when the tree is built whole
    px::XmlTreeBuilder builder_;  // before text_, which lives in its arena
    std::string_view text_;
    std::string_view part_;
    ParseBudget& budget_;
    px::PullReader reader_;
    // Every name, value and text is a slice of text_ cut at ASCII bytes, so
    // when the whole text is valid UTF-8 each slice is too and none is
    // checked again.
    const bool valid_utf8_;
    bool check_depth_ = true;
    bool check_attribute_count_ = true;
    bool check_attribute_bytes_ = true;
    // Whether the element being started has an attribute whose name starts
    // "xmlns": most have none, and need no look for declarations.
    bool declares_ = false;
    std::string scratch_;
    std::uint32_t paragraph_counter_ = 0;
    std::vector<Declaration> declarations_;
    std::unordered_map<std::string_view, std::size_t> innermost_declaration_;
    // Declarations in scope that bind the main namespace to a prefix other
    // than w; while there are none, names are taken as written.
    std::size_t main_aliases_ = 0;
    // Used prefixes of legacy drawing elements already captured, so an outer
    // one reuses them instead of walking the same subtree again.
    std::unordered_map<std::size_t, std::vector<std::string_view>> captured_prefixes_;
    // Non-standard ancestor declarations for legacy drawings: indices into
    // declarations_ (NONE where a standard one removed an entry), by prefix.
    std::vector<std::size_t> collected_;
    std::unordered_map<std::string_view, std::size_t> collected_position_;
    std::size_t collected_count_ = NONE;
    std::size_t low_water_ = 0;  // smallest stack size since the collection
    // While the body's children go to body_: the tree after the last child
    // kept (or the body's start tag), and before the child being read.
    bool in_body_ = false;
    bool body_seen_ = false;
    px::XmlTreeBuilder::Mark kept_mark_;
    px::XmlTreeBuilder::Mark child_mark_;
    const XmlElement* elements_at_take_ = nullptr;
};

std::expected<XmlTree, DocxReadError> LimitedReader::run() {
    px::XmlEvent plain;
    for (;;) {
        if (reader_.next_plain(plain)) {
            TDX_TRY_VOID(take(plain));
            continue;
        }
        auto event = reader_.next();
        if (!event) return std::unexpected(malformed(event.error().message, event.error().offset));
        if (event->kind != px::XmlEventKind::EndOfInput) {
            TDX_TRY_VOID(take(*event));
            continue;
        }
        TDX_TRY_VOID(budget_.charge_xml_events(1, part_));
        if (builder_.depth() != 0) {
            return std::unexpected(malformed("unclosed element", reader_.position()));
        }
        return builder_.finish();
    }
}

Result LimitedReader::take(const px::XmlEvent& event) {
    TDX_TRY_VOID(budget_.charge_xml_events(1, part_));
    switch (event.kind) {
        case px::XmlEventKind::StartTag:
            return start_element(event);
        case px::XmlEventKind::EmptyTag:
            TDX_TRY_VOID(start_element(event));
            return end_element();
        case px::XmlEventKind::EndTag:
            if (builder_.depth() == 0) {
                return std::unexpected(malformed("unexpected closing element", event.end));
            }
            return end_element();
        case px::XmlEventKind::Text:
            return text(event.content, false);
        case px::XmlEventKind::CData:
            return text(event.content, true);
        case px::XmlEventKind::Reference:
            return reference(event.name);
        case px::XmlEventKind::DocType:
            return std::unexpected(unsafe("DTD/entity declarations are forbidden"));
        case px::XmlEventKind::Comment:
        case px::XmlEventKind::Declaration:
        case px::XmlEventKind::ProcessingInstruction:
        case px::XmlEventKind::EndOfInput:
            return {};
    }
    return {};
}

Result LimitedReader::start_element(const px::XmlEvent& event) {
    const ParseLimits& limits = budget_.limits();
    if (check_depth_ && builder_.depth() >= effective_xml_depth(limits))
        return std::unexpected(limit("xmlDepth"));
    if (!valid_utf8_ && !platform::unicode::is_valid_utf8(event.name)) {
        return std::unexpected(malformed(std::string(UTF8_FAILURE), event.end));
    }
    TDX_TRY_VOID(budget_.charge_xml_text_bytes(event.name.size(), part_));
    if (in_body_ && builder_.depth() == 2) child_mark_ = builder_.mark();
    builder_.start_element_owned(event.name);
    declares_ = false;

    const std::uint64_t most = limits.attributes_per_element;
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    if (auto parsed = reader_.parsed_attributes(event)) {
        // Well formed, each of these has its '=', so the part's count of
        // them may settle the limit; malformed ones below count without.
        for (const px::RawXmlAttribute& raw : *parsed) {
            if (check_attribute_count_ && count == most)
                return std::unexpected(limit("attributesPerElement"));
            TDX_TRY_VOID(add_attribute(raw, event, bytes));
            ++count;
        }
    } else {
        auto cursor = reader_.attributes(event);
        while (cursor.has_more()) {
            if (count == most) return std::unexpected(limit("attributesPerElement"));
            auto attribute = cursor.next();
            if (!attribute) return std::unexpected(malformed(attribute.error().message, event.end));
            if (!*attribute) break;
            TDX_TRY_VOID(add_attribute(**attribute, event, bytes));
            ++count;
        }
    }
    if (declares_) push_declarations();
    bool paragraph = event.name == "w:p";
    if (main_aliases_ != 0) [[unlikely]]
        paragraph = name_main_namespace_as_w();
    if (paragraph) record_paragraph();
    if (body_ != nullptr && !body_seen_ && builder_.depth() == 2)
        start_body_child_or_body(event.name);
    return {};
}

void LimitedReader::start_body_child_or_body(std::string_view name) {
    // The body the document's reader reads: the root's first child named
    // `body` under any prefix, in a `document` root.
    if (builder_.open_local_id(0) != px::known_name("document") || px::local_name(name) != "body")
        return;
    body_seen_ = true;
    in_body_ = true;
    kept_mark_ = builder_.mark();
}

void LimitedReader::take_body_child() {
    const XmlElement& child = builder_.element_at(child_mark_.elements);
    // Elements grown into a larger vector moved: what was read from the
    // children before goes before this one is read.
    if (const XmlElement* elements = &builder_.element_at(0); elements != elements_at_take_) {
        body_->release();
        elements_at_take_ = elements;
    }
    if (body_->take(child) == BodyChildReader::Keep::No) {
        if (builder_.mark().elements - kept_mark_.elements >= BODY_BATCH_ELEMENTS)
            drop_taken_body_children();
        return;
    }
    if (child_mark_.elements != kept_mark_.elements) {
        body_->release();
        captured_prefixes_.clear();
        builder_.rewind_keeping_last(kept_mark_, child_mark_);
    }
    kept_mark_ = builder_.mark();
}

void LimitedReader::drop_taken_body_children() {
    if (builder_.mark().elements != kept_mark_.elements) {
        body_->release();
        // Indices of the dropped elements are used again.
        captured_prefixes_.clear();
    }
    builder_.rewind(kept_mark_);
}

Result LimitedReader::add_attribute(const px::RawXmlAttribute& raw, const px::XmlEvent& event,
                                    std::uint64_t& bytes) {
    if (raw.value_has_less_than) {
        return std::unexpected(malformed("unescaped '<' in attribute value", event.end));
    }
    if (!valid_utf8_ && (!platform::unicode::is_valid_utf8(raw.name) ||
                         !platform::unicode::is_valid_utf8(raw.value))) {
        return std::unexpected(malformed(std::string(UTF8_FAILURE), event.end));
    }
    std::string_view stored = raw.value;
    if (raw.value_has_reference) {
        auto value = px::unescape(raw.value, scratch_);
        if (!value) return std::unexpected(malformed(std::move(value).error(), event.end));
        stored = builder_.arena().copy(*value);
    }
    const std::uint64_t size = raw.name.size() + stored.size();
    if (check_attribute_bytes_) {
        const std::uint64_t limit_bytes = budget_.limits().attribute_bytes;
        if (bytes + size < bytes || bytes + size > limit_bytes) {
            return std::unexpected(limit("attributeBytes"));
        }
        bytes += size;
    }
    TDX_TRY_VOID(budget_.charge_xml_text_bytes(size, part_));
    declares_ = declares_ || raw.name.starts_with("xmlns");
    builder_.add_attribute_owned(raw.name, stored);
    return {};
}

void LimitedReader::push_declarations() {
    const std::size_t depth = builder_.depth();
    for (const XmlAttribute& a : builder_.open_attributes(depth - 1)) {
        std::string_view prefix;
        if (a.name == "xmlns") {
            prefix = {};
        } else if (a.name.starts_with("xmlns:")) {
            prefix = a.name.substr(6);
        } else {
            continue;
        }
        std::size_t shadowed = NONE;
        auto [it, inserted] = innermost_declaration_.try_emplace(prefix, declarations_.size());
        if (!inserted) {
            shadowed = it->second;
            it->second = declarations_.size();
        }
        const bool main_alias =
            prefix != "w" && !prefix.empty() && is_wordprocessingml_namespace(a.value);
        main_aliases_ += main_alias;
        declarations_.push_back(Declaration{a.name, prefix, a.value, depth, shadowed, main_alias});
    }
}

bool LimitedReader::is_main_alias(std::string_view prefix) const {
    if (prefix == "w") return false;
    const auto found = innermost_declaration_.find(prefix);
    return found != innermost_declaration_.end() &&
           is_wordprocessingml_namespace(declarations_[found->second].uri);
}

// XML tools bind the main namespace to prefixes of their own (ns0:). Named
// as under w, such elements and attributes are read, checked for what a
// record owns and written back exactly as the usual form is, by every reader
// at once. Where w itself is bound to another namespace the names stay as
// written, and an attribute that w: already names on the element keeps its
// own prefix, so no element gains a second attribute of one name. Kept out
// of line: the parts that need it are few, and every start tag passes here.
[[gnu::noinline, gnu::cold]] bool LimitedReader::name_main_namespace_as_w() {
    const std::size_t level = builder_.depth() - 1;
    if (const auto w = innermost_declaration_.find("w");
        w != innermost_declaration_.end() &&
        !is_wordprocessingml_namespace(declarations_[w->second].uri))
        return builder_.open_name(level) == "w:p";
    if (auto prefix = px::prefix_of(builder_.open_name(level)); prefix && is_main_alias(*prefix))
        builder_.set_innermost_prefix("w");
    const std::span<const XmlAttribute> attributes = builder_.open_attributes(level);
    std::unordered_set<std::string_view> named;  // local names under w: so far
    for (const XmlAttribute& a : attributes)
        if (a.name.starts_with("w:")) named.insert(a.name.substr(2));
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        auto prefix = px::prefix_of(attributes[i].name);
        if (!prefix || !is_main_alias(*prefix)) continue;
        if (named.insert(px::local_name(attributes[i].name)).second)
            builder_.set_innermost_attribute_prefix(i, "w");
    }
    return builder_.open_name(level) == "w:p";
}

void LimitedReader::pop_declarations() {
    const std::size_t depth = builder_.depth();
    while (!declarations_.empty() && declarations_.back().depth == depth) {
        const Declaration& d = declarations_.back();
        main_aliases_ -= d.main_alias;
        if (d.shadowed == NONE) {
            innermost_declaration_.erase(d.prefix);
        } else {
            innermost_declaration_[d.prefix] = d.shadowed;
        }
        declarations_.pop_back();
    }
    if (declarations_.size() < low_water_) low_water_ = declarations_.size();
}

void LimitedReader::record_paragraph() {
    builder_.set_source_ordinal(paragraph_counter_++);
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::size_t fallback = NONE;
    const std::span<const XmlAttribute> attributes = builder_.open_attributes(builder_.depth() - 1);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const XmlAttribute& a = attributes[i];
        auto prefix = px::prefix_of(a.name);
        if (!prefix || px::local_name(a.name) != "paraId") continue;
        auto found = innermost_declaration_.find(*prefix);
        if (found == innermost_declaration_.end()) {
            if (*prefix == "w14" && fallback == NONE) fallback = i;
            continue;
        }
        if (declarations_[found->second].uri == W14_NAMESPACE) {
            builder_.mark_para_id_attribute(i);
            return;
        }
        // A save writes w14 bound to its own namespace, so w14:paraId is read
        // as the paraId even where the part binds w14 elsewhere; otherwise
        // the next open would read what the save wrote differently.
        if (*prefix == "w14" && fallback == NONE) fallback = i;
    }
    if (fallback != NONE) builder_.mark_para_id_attribute(fallback);
}

Result LimitedReader::end_element() {
    if (builder_.depth() == 1 && builder_.has_root()) {
        return std::unexpected(malformed("multiple root elements", 0));
    }
    const px::NameId local = builder_.open_local_id(builder_.depth() - 1);
    if (local == px::known_name("pict") || local == px::known_name("object"))
        TDX_TRY_VOID(capture_legacy_namespaces());
    pop_declarations();
    if (in_body_ && builder_.depth() == 2) {
        // The body ends: it keeps only the children kept.
        drop_taken_body_children();
        in_body_ = false;
    }
    builder_.end_element();
    if (in_body_ && builder_.depth() == 2) take_body_child();
    return {};
}

Result LimitedReader::text(std::string_view raw, bool cdata) {
    if (!valid_utf8_ && !platform::unicode::is_valid_utf8(raw)) {
        return std::unexpected(malformed(std::string(UTF8_FAILURE), reader_.position()));
    }
    TDX_TRY_VOID(budget_.charge_xml_text_bytes(raw.size(), part_));
    if (builder_.depth() == 0) {
        if (px::is_white_space_only(raw)) return {};
        return std::unexpected(malformed("text outside the root element", reader_.position()));
    }
    if (cdata) {
        builder_.add_cdata_owned(raw);
    } else {
        builder_.add_text_owned(raw);
    }
    return {};
}

Result LimitedReader::reference(std::string_view name) {
    if (!valid_utf8_ && !platform::unicode::is_valid_utf8(name)) {
        return std::unexpected(malformed(std::string(UTF8_FAILURE), reader_.position()));
    }
    char32_t c;
    if (name.starts_with('#')) {
        auto parsed = px::parse_char_reference(name);
        if (!parsed)
            return std::unexpected(malformed(std::move(parsed).error(), reader_.position()));
        if (!px::is_xml_char(*parsed)) {
            return std::unexpected(unsafe("non-predefined or illegal entity reference"));
        }
        c = *parsed;
    } else if (name == "lt") {
        c = '<';
    } else if (name == "gt") {
        c = '>';
    } else if (name == "amp") {
        c = '&';
    } else if (name == "apos") {
        c = '\'';
    } else if (name == "quot") {
        c = '"';
    } else {
        return std::unexpected(unsafe("non-predefined or illegal entity reference"));
    }
    scratch_.clear();
    px::append_utf8(c, scratch_);
    TDX_TRY_VOID(budget_.charge_xml_text_bytes(scratch_.size(), part_));
    if (builder_.depth() == 0) {
        if (px::is_white_space_only(scratch_)) return {};
        return std::unexpected(malformed("text outside the root element", reader_.position()));
    }
    builder_.add_text(scratch_);
    return {};
}

std::unordered_set<std::string_view> LimitedReader::used_prefixes() {
    static constexpr std::string_view LIST_ATTRIBUTES[] = {
        "Requires",       "Ignorable",        "MustUnderstand",
        "ProcessContent", "PreserveElements", "PreserveAttributes"};
    std::unordered_set<std::string_view> used;
    const std::size_t self = builder_.innermost_index();
    builder_.visit_innermost_subtree(
        [&](std::size_t index, std::string_view name, std::span<const XmlAttribute> attributes) {
            if (index != self) {
                auto done = captured_prefixes_.find(index);
                if (done != captured_prefixes_.end()) {
                    used.insert(done->second.begin(), done->second.end());
                    return false;
                }
            }
            used.insert(px::prefix_of(name).value_or(std::string_view()));
            for (const XmlAttribute& a : attributes) {
                auto prefix = px::prefix_of(a.name);
                if (prefix && a.name != "xmlns") used.insert(*prefix);
                std::string_view local = px::local_name(a.name);
                bool is_list = false;
                for (std::string_view l : LIST_ATTRIBUTES) is_list = is_list || l == local;
                if (!is_list) continue;
                std::string_view value = a.value;
                std::size_t pos = 0;
                auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
                while (pos < value.size()) {
                    while (pos < value.size() && blank(value[pos])) ++pos;
                    std::size_t end = pos;
                    while (end < value.size() && !blank(value[end])) ++end;
                    if (end > pos) {
                        std::string_view token = value.substr(pos, end - pos);
                        used.insert(token.substr(0, token.find(':')));
                    }
                    pos = end;
                }
            }
            return true;
        });
    captured_prefixes_[self].assign(used.begin(), used.end());
    return used;
}

void LimitedReader::collect_ancestor_declarations(std::size_t count) {
    // The ancestors' declarations are a prefix of the stack; while nothing
    // below `count` has been popped since the last collection, it still
    // holds, so sibling drawings under one body pay for it once.
    if (collected_count_ == count && low_water_ >= count) return;
    collected_.clear();
    collected_position_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Declaration& d = declarations_[i];
        auto it = collected_position_.find(d.prefix);
        bool standard = d.name != "xmlns" && is_standard_declaration(d.prefix, d.uri);
        if (standard) {
            if (it != collected_position_.end()) {
                collected_[it->second] = NONE;
                collected_position_.erase(it);
            }
            continue;
        }
        if (it != collected_position_.end()) {
            collected_[it->second] = i;
        } else {
            collected_position_.emplace(d.prefix, collected_.size());
            collected_.push_back(i);
        }
    }
    collected_count_ = count;
    low_water_ = declarations_.size();
}

Result LimitedReader::capture_legacy_namespaces() {
    const std::size_t depth = builder_.depth();
    // Declarations of the open ancestors, outermost first, by attribute name;
    // a later non-standard declaration replaces an earlier one in its place,
    // a standard one removes it.
    std::size_t ancestors = declarations_.size();
    while (ancestors > 0 && declarations_[ancestors - 1].depth >= depth) --ancestors;
    collect_ancestor_declarations(ancestors);
    if (collected_position_.empty()) return {};

    // Only declarations whose prefix the subtree uses are added, in the
    // order they were collected.
    std::vector<std::pair<std::size_t, std::size_t>> wanted;
    for (std::string_view prefix : used_prefixes()) {
        auto it = collected_position_.find(prefix);
        if (it != collected_position_.end())
            wanted.emplace_back(it->second, collected_[it->second]);
    }
    std::sort(wanted.begin(), wanted.end());

    const ParseLimits& limits = budget_.limits();
    auto own = builder_.open_attributes(depth - 1);
    std::uint64_t count = own.size();
    std::uint64_t bytes = 0;
    for (const XmlAttribute& a : own) bytes += a.name.size() + a.value.size();
    for (const auto& [position, index] : wanted) {
        const Declaration& d = declarations_[index];
        bool present = false;
        for (const XmlAttribute& a : builder_.open_attributes(depth - 1)) {
            present = present || a.name == d.name;
        }
        if (present) continue;
        std::uint64_t size = d.name.size() + d.uri.size();
        if (count >= limits.attributes_per_element || bytes + size < bytes ||
            bytes + size > limits.attribute_bytes) {
            return std::unexpected(limit("drawingNamespaceAliases"));
        }
        builder_.add_attribute_owned(d.name, d.uri);
        ++count;
        bytes += size;
        TDX_TRY_VOID(budget_.charge_xml_text_bytes(size, part_));
    }
    return {};
}

std::expected<XmlTree, DocxReadError> read_utf8(std::string_view text, std::string owned,
                                                PartText kept, std::string_view part,
                                                ParseBudget& budget, BodyChildReader* body) {
    // A tree's sizes and indices are 32 bits wide; a text past that is
    // refused as too many XML bytes, whatever limit the caller raised.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        TDX_TRY_VOID(budget.charge_xml_bytes(std::numeric_limits<std::uint64_t>::max(), part));
    }
    LimitedReader reader(text, std::move(owned), kept, part, budget, body);
    return reader.run();
}

std::expected<XmlTree, DocxReadError> read_bytes(std::string_view bytes, std::string owned,
                                                 PartText kept, std::string_view part,
                                                 ParseBudget& budget,
                                                 BodyChildReader* body = nullptr) {
    TDX_TRY_VOID(budget.charge_xml_bytes(bytes.size(), part));
    auto encoding = px::detect_xml_encoding(bytes);
    if (!encoding)
        return std::unexpected(DocxReadError::malformed_xml(part, "unsupported encoding", 0));
    if (encoding->name == "UTF-8")
        return read_utf8(bytes, std::move(owned), kept, part, budget, body);
    auto decoded = px::decode_to_utf8(bytes.substr(encoding->bom_length), encoding->name);
    if (!decoded) return std::unexpected(DocxReadError::malformed_xml(part, decoded.error(), 0));
    std::string_view view = *decoded;
    return read_utf8(view, std::move(*decoded), PartText::Copied, part, budget, body);
}

}  // namespace

std::expected<XmlTree, DocxReadError> read_limited_xml(std::string_view bytes,
                                                       std::string_view part, ParseBudget& budget,
                                                       PartText text) {
    return read_bytes(bytes, std::string(), text, part, budget);
}

std::expected<XmlTree, DocxReadError> read_part_tree(std::string_view bytes, std::string_view part,
                                                     ParseBudget& budget, PartText text,
                                                     BodyChildReader* body) {
    std::string repaired;
    if (!repair_bare_ampersands(bytes, repaired))
        return read_bytes(bytes, std::string(), text, part, budget, body);
    std::string_view view = repaired;
    return read_bytes(view, std::move(repaired), PartText::Copied, part, budget, body);
}

}  // namespace docx_parse
