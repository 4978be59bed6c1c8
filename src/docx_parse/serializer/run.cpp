/*
 * Writes one model run as a `w:r` element. `write_run` first renders any property-change
 * revisions, then writes the run start tag with its kept attributes and the `w:rPr` built by
 * run_properties with those changes at its end. It then emits one `w:lastRenderedPageBreak` per
 * pending flag in the context and clears it, and appends the content items in order. Text goes
 * straight into the output, other items are rendered to a string by `ContentWriter` and appended,
 * and drawing items read from a document replay their shared source markup once. The context's
 * `deleted_text` flag picks the deletion forms of text and instruction text. The revision id,
 * author, date and blank-preserving helpers are exported for other writers.
 */
#include "docx_parse/serializer/run.hpp"

#include <cmath>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/serializer/drawing.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::serializer {

namespace {

// Builds `<name/>` by hand; the reserve covers the name plus `<`, `/` and `>`, e.g. "w:tab" gives
// the 8-character `<w:tab/>`.
std::string empty_element(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 3);
    out.push_back('<');
    out.append(name);
    out.append("/>");
    return out;
}

// An element the writer made, with the attributes its item kept.
std::string with_kept(std::string element, const platform::Boxed<std::vector<RawAttribute>>& kept) {
    // An empty box means nothing was kept and the element goes out unchanged; otherwise the kept
    // attributes are merged into its start tag.
    if (!kept) return element;
    return with_kept_attributes(element, *kept);
}

// An item that holds nothing but its kind.
std::string mark_element(std::string_view name,
                         const platform::Boxed<std::vector<RawAttribute>>& kept) {
    return with_kept(empty_element(name), kept);
}

// Revision metadata is normalised here: a bad id becomes "0", a blank author becomes "Unknown",
// and the date is written only when something is left after trimming.
WriteResult write_run_property_change(const RunPropertyChange& change) {
    XmlWriter w(128);
    w.start_element("w:rPrChange");
    w.attribute("w:id", revision_id_text(change.info.id));
    w.attribute("w:author", trimmed_author(change.info.author));
    if (auto date = trimmed_date(change.info.date); !date.empty()) w.attribute("w:date", date);
    if (change.keptAttributes) write_attributes(w, *change.keptAttributes);
    // A failure in the earlier formatting aborts the whole change, and with it the run.
    std::string previous = TDX_TRY(write_run_properties(change.previousFormatting));
    // When the earlier formatting writes nothing, an empty `<w:rPr/>` is still written so the
    // change always carries the properties it reverts to.
    w.write_raw(previous.empty() ? std::string_view("<w:rPr/>") : std::string_view(previous));
    w.end_element();
    return std::move(w).finish();
}

// A run's text, the bulk of a document, straight into the run's text.
CheckResult append_run_text(const RunText& item, const SerializerContext& context,
                            std::string& out) {
    // Markup kept from reading wins over the model text; it is validated and then replayed byte
    // for byte.
    if (item.keptMarkup) {
        TDX_TRY_VOID(validate_replayed_fragment(*item.keptMarkup));
        out += *item.keptMarkup;
        return {};
    }
    // By hand rather than through the element writer, as it would write
    // it, in three appends: the one element of every run, with one constant
    // attribute.
    static constexpr std::string_view START[2][2] = {
        {"<w:t>", "<w:t xml:space=\"preserve\">"},
        {"<w:delText>", "<w:delText xml:space=\"preserve\">"}};
    static constexpr std::string_view END[2] = {"</w:t>", "</w:delText>"};
    // Inside a deletion, text becomes `w:delText` unless the item was read as plain `w:t` there.
    const bool deleted = context.deleted_text && !item.plainInDeletion.value_or(false);
    // A text read without the preserving attribute is written as read; one
    // made in the model gets it where its blanks need it.
    const bool preserve =
        item.preserveSpace ? *item.preserveSpace : needs_space_preserve(item.text);
    // Indexed by the two flags, e.g. deleted and not preserving gives `<w:delText>`.
    out.append(START[deleted][preserve]);
    // The text is escaped directly into `out`, with no intermediate string.
    write_escaped(item.text, out);
    out.append(END[deleted]);
    return {};
}

// One item of run content other than text; the fragments and drawings may
// fail.
struct ContentWriter {
    // Held by reference so picture and shape writers can use and update the same save context.
    SerializerContext& context;

    WriteResult operator()(const RunTab& item) const {
        return mark_element("w:tab", item.keptAttributes);
    }
    WriteResult operator()(const RunBreak& item) const {
        // A break read as `w:cr` (carriage return, text wrapping, no clear) goes back as `w:cr`;
        // every other break is `w:br`.
        XmlWriter w(64);
        if (item.carriageReturn.value_or(false) && item.breakType == "textWrapping" && !item.clear)
            return mark_element("w:cr", item.keptAttributes);
        w.start_element("w:br");
        // Only the three known break types are written; an absent or unknown type gives a bare
        // `w:br`.
        if (item.breakType && (*item.breakType == "page" || *item.breakType == "column" ||
                               *item.breakType == "textWrapping")) {
            w.attribute("w:type", *item.breakType);
            // Clear is written only on a text-wrapping break and only when it is set, non-empty
            // and not "none", e.g. type "page" with clear "all" gives `<w:br w:type="page"/>`.
            if (*item.breakType == "textWrapping" && item.clear && !item.clear->empty() &&
                *item.clear != "none")
                w.attribute("w:clear", *item.clear);
        }
        w.end_element();
        return with_kept(std::move(w).finish(), item.keptAttributes);
    }
    WriteResult operator()(const RunSymbol& item) const {
        XmlWriter w(64);
        w.start_element("w:sym");
        // Font and character are both written unconditionally, as held in the item.
        w.attribute("w:font", item.font);
        w.attribute("w:char", item.char_);
        w.end_element();
        return with_kept(std::move(w).finish(), item.keptAttributes);
    }
    WriteResult operator()(const FootnoteReference& item) const {
        return note_reference("w:footnoteReference", item);
    }
    WriteResult operator()(const EndnoteReference& item) const {
        return note_reference("w:endnoteReference", item);
    }
    // A reference followed by a mark of the author's own says so, or the
    // note would be numbered again beside that mark.
    template <class Reference>
    static std::string note_reference(std::string_view name, const Reference& item) {
        // Built by hand as `<name w:id="N"`; the custom-mark flag is added only when true, then
        // the tag is closed and the kept attributes are merged.
        std::string out = "<" + std::string(name) + " w:id=\"" + format_number(item.id) + "\"";
        if (item.customMarkFollows.value_or(false)) out += " w:customMarkFollows=\"1\"";
        return with_kept(out + "/>", item.keptAttributes);
    }
    WriteResult operator()(const FootnoteRefMark& item) const {
        return mark_element("w:footnoteRef", item.keptAttributes);
    }
    WriteResult operator()(const EndnoteRefMark& item) const {
        return mark_element("w:endnoteRef", item.keptAttributes);
    }
    WriteResult operator()(const RunSeparator& item) const {
        return mark_element("w:separator", item.keptAttributes);
    }
    WriteResult operator()(const ContinuationSeparator& item) const {
        return mark_element("w:continuationSeparator", item.keptAttributes);
    }
    WriteResult operator()(const CommentReference& item) const {
        // A reference without an id is written as the bare element.
        if (!item.id) return mark_element("w:commentReference", item.keptAttributes);
        return with_kept("<w:commentReference w:id=\"" + format_number(*item.id) + "\"/>",
                         item.keptAttributes);
    }
    WriteResult operator()(const FieldChar& item) const {
        XmlWriter w(80);
        w.start_element("w:fldChar");
        // The type always comes from `charType`, while lock and dirty appear only when true.
        w.attribute("w:fldCharType", item.charType.text());
        if (item.fldLock.value_or(false)) w.attribute("w:fldLock", "true");
        if (item.dirty.value_or(false)) w.attribute("w:dirty", "true");
        // Legacy form-field data goes inside the begin character, before any kept children.
        if (item.formData) write_form_field_data(w, *item.formData);
        // Children kept from reading are validated one by one; the first bad one fails the whole
        // item before the element is closed.
        if (item.extraElements)
            for (const std::string& kept : *item.extraElements) {
                TDX_TRY_VOID(validate_replayed_fragment(kept));
                w.write_raw(kept);
            }
        w.end_element();
        return with_kept(std::move(w).finish(), item.keptAttributes);
    }
    WriteResult operator()(const InstrText& item) const {
        // Reserved for the text plus the tags and the optional space attribute.
        XmlWriter w(item.text.size() + 48);
        // The same deletion and blank-preserving rules as run text, applied to field instructions.
        w.start_element(context.deleted_text && !item.plainInDeletion.value_or(false)
                            ? "w:delInstrText"
                            : "w:instrText");
        if (item.preserveSpace ? *item.preserveSpace : needs_space_preserve(item.text))
            w.attribute("xml:space", "preserve");
        w.write_text(item.text);
        w.end_element();
        return with_kept(std::move(w).finish(), item.keptAttributes);
    }
    WriteResult operator()(const SoftHyphen& item) const {
        return mark_element("w:softHyphen", item.keptAttributes);
    }
    WriteResult operator()(const NoBreakHyphen& item) const {
        return mark_element("w:noBreakHyphen", item.keptAttributes);
    }
    // Items read from a document are written by replaying their source (see
    // write_run); these are pictures and shapes built or changed in the model.
    WriteResult operator()(const RunDrawing& item) const {
        // A picture run without a picture is a save error rather than an empty run.
        if (!item.image) return std::unexpected(save_error("picture run carries no picture"));
        return write_picture_drawing(*item.image, context);
    }
    WriteResult operator()(const RunShape& item) const {
        if (!item.shape) return std::unexpected(save_error("shape run carries no shape"));
        return write_shape_drawing(*item.shape, context);
    }
    WriteResult operator()(const RunHorizontalRule& item) const {
        if (!item.rule) return std::unexpected(save_error("horizontal rule run carries no rule"));
        // A horizontal rule is written as its stored markup after validation.
        TDX_TRY_VOID(validate_replayed_fragment(item.rule->xml));
        return item.rule->xml;
    }
    WriteResult operator()(const RunChart& item) const {
        // A chart can only be written by replaying its drawing markup, which is checked against
        // prefix "w" and name "drawing".
        if (!item.chart || !item.chart->drawingXml)
            return std::unexpected(save_error("chart run carries no drawing to replay"));
        TDX_TRY_VOID(validate_raw_fragment(*item.chart->drawingXml, "w", "drawing"));
        return *item.chart->drawingXml;
    }
    WriteResult operator()(const OpaqueDrawing& item) const {
        // Any other drawing is replayed exactly as it was read.
        TDX_TRY_VOID(validate_replayed_fragment(item.xml));
        return item.xml.str();
    }
};

// Every item of run content appended to the run's text.
struct ContentAppender {
    // `RunText` picks the non-template overload and writes straight into `out`; every other item
    // is rendered by the writer and appended, with any error returned before appending.
    ContentWriter writer;
    std::string& out;

    CheckResult operator()(const RunText& item) const {
        return append_run_text(item, writer.context, out);
    }
    template <class Item>
    CheckResult operator()(const Item& item) const {
        out += TDX_TRY(writer(item));
        return {};
    }
};

}  // namespace

// Any alternative with a `source` member yields a pointer to that text when it is set;
// alternatives without the member, or with it unset, yield nullptr.
const SharedText* drawing_source(const RunContent& item) {
    return std::visit(
        [](const auto& value) -> const SharedText* {
            if constexpr (requires { value.source; })
                return value.source ? &*value.source : nullptr;
            return nullptr;
        },
        item);
}

namespace {

// An on/off child of form data, with the attributes it was read with.
void write_form_on_off(XmlWriter& w, std::string_view name, const std::optional<bool>& flag,
                       const platform::Boxed<std::vector<KeptAttributes>>& kept) {
    // An absent flag writes nothing. The kept-attribute entries are matched by local name, e.g.
    // "enabled" for "w:enabled" (a name without a colon is matched whole). The first match is
    // written by hand with `w:val="0"` when false, plus those attributes.
    if (!flag) return;
    if (kept) {
        const std::string_view local = name.substr(name.find(':') + 1);
        for (const KeptAttributes& entry : *kept)
            if (entry.element == local) {
                const std::string written =
                    "<" + std::string(name) + (*flag ? "" : " w:val=\"0\"") + "/>";
                w.write_raw(with_kept_attributes(written, entry.attributes));
                return;
            }
    }
    write_on_off(w, name, flag);
}

}  // namespace

void write_form_field_data(XmlWriter& w, const FieldFormData& data) {
    // Children go out in a fixed order: name, on/off flags, macros, help and status text, then at
    // most one control block.
    w.start_element("w:ffData");
    // The name is written whenever set, even when empty.
    if (data.name) {
        // A field named empty is written so, as read.
        w.start_element("w:name");
        w.attribute("w:val", *data.name);
        w.end_element();
    }
    write_form_on_off(w, "w:enabled", data.enabled, data.keptAttributes);
    write_form_on_off(w, "w:calcOnExit", data.calculateOnExit, data.keptAttributes);
    write_val_element(w, "w:entryMacro", data.entryMacro);
    write_val_element(w, "w:exitMacro", data.exitMacro);
    write_val_element(w, "w:helpText", data.helpText);
    write_val_element(w, "w:statusText", data.statusText);
    // An absent control type counts as empty, which matches no block, so only the common children
    // are written.
    const std::string_view kind = data.controlType ? std::string_view(*data.controlType) : "";
    if (kind == "checkbox") {
        w.start_element("w:checkBox");
        if (data.checkboxSize) {
            // Without a size the check box is written as auto-sized.
            write_rounded_val_element(w, "w:size", data.checkboxSize);
        } else {
            w.start_element("w:sizeAuto");
            w.end_element();
        }
        write_form_on_off(w, "w:default", data.defaultChecked, data.keptAttributes);
        write_form_on_off(w, "w:checked", data.checked, data.keptAttributes);
        w.end_element();
    } else if (kind == "dropDown") {
        w.start_element("w:ddList");
        // The selected index and each list entry are written in stored order; no entry is checked
        // against the index.
        write_rounded_val_element(w, "w:result", data.selectedIndex);
        if (data.listEntries)
            for (const std::string& entry : *data.listEntries) {
                w.start_element("w:listEntry");
                w.attribute("w:val", entry);
                w.end_element();
            }
        w.end_element();
    } else if (kind == "text") {
        w.start_element("w:textInput");
        write_val_element(w, "w:type", data.textType);
        write_val_element(w, "w:default", data.defaultValue);
        write_rounded_val_element(w, "w:maxLength", data.maxLength);
        write_val_element(w, "w:format", data.textFormat);
        w.end_element();
    }
    w.end_element();
}

bool needs_space_preserve(std::string_view text) {
    // Only the space character counts: " a" and "a " need preserving, "a b" does not, "a  b" does,
    // and the empty string does not.
    if (text.empty()) return false;
    return text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos;
}

std::string revision_id_text(double id) {
    // NaN, infinities, negatives and fractions all become "0", e.g. 3.5 gives "0" and 7 gives "7".
    if (!std::isfinite(id) || id < 0 || std::floor(id) != id) return "0";
    return format_number(id);
}

std::string_view trimmed_author(std::string_view author) {
    // The returned view points into `author`, so it lasts only as long as that text.
    std::string_view trimmed = platform::unicode::trim_unicode_space(author);
    return trimmed.empty() ? std::string_view("Unknown") : trimmed;
}

std::string_view trimmed_date(const std::optional<std::string>& date) {
    if (!date) return {};
    // A view into the stored date; a blank date trims to empty, which callers treat as absent.
    return platform::unicode::trim_unicode_space(*date);
}

std::string_view trimmed_date(const std::optional<platform::ArenaString>& date) {
    if (!date) return {};
    return platform::unicode::trim_unicode_space(date->view());
}

CheckResult write_run(const Run& run, SerializerContext& context, std::string& out) {
    const TextFormatting* formatting = run.formatting ? &*run.formatting : nullptr;
    std::string changes;
    // Changes are rendered before anything is appended, so a failing change returns with `out`
    // untouched.
    if (run.propertyChanges)
        for (const RunPropertyChange& change : *run.propertyChanges)
            changes += TDX_TRY(write_run_property_change(change));
    // The kept-attribute entry for the run element goes on `w:r` itself; `append_run_properties`
    // leaves it out of `w:rPr`.
    const std::span<const RawAttribute> own = run_element_attributes(formatting);
    if (own.empty())
        out.append(std::string_view("<w:r>"));
    else
        out += with_kept_attributes("<w:r>", own);
    // The changes go in as trailing markup, so `w:rPrChange` ends up last inside `w:rPr`.
    TDX_TRY_VOID(append_run_properties(formatting, {}, changes, out));

    // Each pending flag gives one mark and is cleared, so the marks land in this run only.
    for (std::size_t i = 0; i < context.pending_page_breaks.size(); ++i) {
        if (!context.pending_page_breaks[i]) continue;
        context.pending_page_breaks[i] = false;
        out += "<w:lastRenderedPageBreak/>";
    }

    // The items read from one drawing share its source: it is written once,
    // in place of the first of them.
    const ContentAppender appender{{context}, out};
    // Only the last replayed source is tracked, so duplicates are skipped only among consecutive
    // items. With [A1, A2, text, A3] from one source, A1 is written, A2 is skipped, the text
    // resets the tracking and A3 is written again.
    const SharedText* replayed = nullptr;
    for (const RunContent& item : run.content) {
        // Text, the commonest item, replays no drawing.
        const SharedText* source =
            std::holds_alternative<RunText>(item) ? nullptr : drawing_source(item);
        if (source == nullptr) {
            replayed = nullptr;
            TDX_TRY_VOID(std::visit(appender, item));
            continue;
        }
        if (replayed != nullptr && replayed->shares_storage_with(*source)) continue;
        // A drawing read from a document is written by replaying its source, not rebuilt from the
        // model.
        TDX_TRY_VOID(validate_replayed_fragment(source->view()));
        out += source->view();
        replayed = source;
    }
    out.append(std::string_view("</w:r>"));
    return {};
}

// Builds into a fresh string, so on failure the caller sees only the error.
WriteResult write_run(const Run& run, SerializerContext& context) {
    std::string out;
    TDX_TRY_VOID(write_run(run, context, out));
    return out;
}

}  // namespace docx_parse::serializer
