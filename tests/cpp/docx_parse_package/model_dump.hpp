/*
 * Turns a parsed document into one string through recursive compile-time dispatch. dump_model
 * hands the document to ModelDump::add, which picks a rule from the value's type alone, writes a
 * short marker and recurses into whatever the value holds. The model_kinds traits let that chain
 * tell vectors, maps, pairs, variants, shared holders, arena boxes and optional-like holders
 * apart. The markers are 't'/'f' for bools, 'e' before enum numbers, 's' or 'h' before text, '~'
 * for an empty holder, brackets for lists, an index in angle brackets for variants and braces for
 * records. fnv1a64 hashes long text here and also gives each whole dump its digest.
 */
#pragma once
// A canonical text of a whole ParsedDocument, walked field by field in
// declaration order without naming the fields, so two reads compare as text
// and a field added to the model later is covered without touching this
// walker. Long strings appear as their length and hash, which keeps the dump
// of a document with pictures small enough to diff.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/borders.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/model/drawing_frame.hpp"
#include "docx_parse/model/font_table.hpp"
#include "docx_parse/model/full_paint.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/list_rendering.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/run.hpp"
#include "docx_parse/model/sdt_properties.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/model/settings.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/shared.hpp"
#include "docx_parse/model/shared_text.hpp"
#include "docx_parse/model/simple_paint.hpp"
#include "docx_parse/model/styles.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model/table_formatting.hpp"
#include "docx_parse/model/text_effects.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "docx_parse/model/theme.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "docx_parse/model/watermark.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/text_writer.hpp"
#include "support/aggregate_fields.hpp"
#include "support/model_field_counts.hpp"

namespace testing_support {

// This is 64-bit FNV-1a: it starts from the offset basis, then XORs each byte in before
// multiplying by the FNV prime. Empty input returns the offset basis unchanged. Bytes are read as
// unsigned char, so values above 0x7F are not sign-extended before the XOR.
inline std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

namespace model_kinds {

// Each trait is false by default and true only for the template it names. This lets add's
// if-constexpr chain tell a holder or container from a record without listing element types.
template <class T>
inline constexpr bool is_vector = false;
template <class T, class A>
inline constexpr bool is_vector<std::vector<T, A>> = true;
template <class T>
inline constexpr bool is_map = false;
template <class K, class V, class C, class A>
inline constexpr bool is_map<std::map<K, V, C, A>> = true;
template <class T>
inline constexpr bool is_pair = false;
template <class A, class B>
inline constexpr bool is_pair<std::pair<A, B>> = true;
template <class T>
inline constexpr bool is_variant = false;
template <class... A>
inline constexpr bool is_variant<std::variant<A...>> = true;
template <class T>
inline constexpr bool is_shared = false;
template <class T>
inline constexpr bool is_shared<docx_parse::Shared<T>> = true;
// The chart model's SharedValue counts as shared too. Like Shared, it is dumped through get(), so
// which of the two holders a field uses leaves no trace in the text.
template <class T>
inline constexpr bool is_shared<ooxml_drawingml::chart::SharedValue<T>> = true;
// Dumped as the value it holds: whether a kind is boxed is no part of the model.
template <class T>
inline constexpr bool is_arena_box = false;
template <class T>
inline constexpr bool is_arena_box<platform::ArenaBox<T>> = true;
// Every type listed here must test as bool for emptiness and dereference to its value. An empty
// one writes '~', so an absent value and a present default value dump differently.
template <class T>
inline constexpr bool is_optional_like = false;
template <class T>
inline constexpr bool is_optional_like<std::optional<T>> = true;
template <class T>
inline constexpr bool is_optional_like<platform::Boxed<T>> = true;
template <class T>
inline constexpr bool is_optional_like<platform::ShareableBox<T>> = true;
template <class T>
inline constexpr bool is_optional_like<docx_parse::SharedOptionalList<T>> = true;
template <class T>
inline constexpr bool is_optional_like<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool is_optional_like<std::unique_ptr<T>> = true;

}  // namespace model_kinds

// out_ only grows: each add appends to it. take is callable only on an rvalue and moves the
// finished text out, so it is the last call made on a dump.
class ModelDump {
  public:
    std::string take() && { return std::move(out_); }

    template <class T>
    void add(const T& value) {
        // bool must be tested before is_arithmetic, which also holds for bool. Wherever a type
        // matches two rules in this chain, the first one listed decides.
        if constexpr (std::is_same_v<T, bool>) {
            out_ += value ? 't' : 'f';
        } else if constexpr (std::is_arithmetic_v<T>) {
            out_ += fmt::format("{}", value);
        } else if constexpr (std::is_enum_v<T>) {
            // An enum is written as its underlying number, e.g. a value of 3 gives "e3". Renaming
            // an enumerator leaves the dump unchanged, while changing its number does not.
            out_ += fmt::format("e{}", static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, std::string_view>) {
            add_text(value);
        } else if constexpr (std::is_same_v<T, docx_parse::EntryBytes>) {
            add_text(value.str());
        } else if constexpr (std::is_same_v<T, platform::json::Value>) {
            add_text(platform::json::to_text(value));
        } else if constexpr (std::is_same_v<T, docx_parse::ShapeTextBody>) {
            add_text_body(value);
        } else if constexpr (std::is_same_v<T, docx_parse::SharedText> ||
                             std::is_same_v<T, platform::ArenaString>) {
            add_text(value.view());
        } else if constexpr (requires {
                                 value.known();
                                 value.text();
                             }) {
            add_text(value.text());  // a closed set's word, dumped as the word

        } else if constexpr (model_kinds::is_optional_like<T>) {
            // An empty holder writes '~' and nothing more. A full one adds no marker of its own,
            // so a present value dumps exactly like the same value held bare.
            if (!value) {
                out_ += '~';
                return;
            }
            add(*value);
        } else if constexpr (model_kinds::is_shared<T>) {
            add(value.get());
        } else if constexpr (model_kinds::is_arena_box<T>) {
            add(*value);
        } else if constexpr (model_kinds::is_vector<T> || model_kinds::is_map<T>) {
            // Each element is followed by a newline, so a list of n items holds n newlines and an
            // empty list is "[]". Maps come out in key order, as std::map iterates, with each
            // entry dumped as a pair.
            out_ += '[';
            for (const auto& item : value) {
                add(item);
                out_ += '\n';
            }
            out_ += ']';
        } else if constexpr (model_kinds::is_pair<T>) {
            out_ += '(';
            add(value.first);
            out_ += ',';
            add(value.second);
            out_ += ')';
        } else if constexpr (model_kinds::is_variant<T>) {
            // The alternative's index comes first, e.g. "<1>" for the second alternative. Two
            // alternatives holding equal-looking values therefore still dump differently.
            out_ += fmt::format("<{}>", value.index());
            std::visit([&](const auto& alternative) { add(alternative); }, value);
        } else if constexpr (std::is_same_v<T, docx_parse::StyleMap>) {
            add(value.values());
        } else if constexpr (requires { value.entries(); }) {
            // A type with entries() is dumped as what entries() returns. A type with parts() and a
            // warnings member is dumped as its parts followed by its warnings. Neither adds braces
            // of its own.
            add(value.entries());
        } else if constexpr (requires {
                                 value.parts();
                                 value.warnings;
                             }) {
            add(value.parts());
            add(value.warnings);
        } else {
            // A type that reaches this branch must be an aggregate or DocumentBody. Any new model
            // type no rule covers stops the build here with this message.
            static_assert(std::is_aggregate_v<T> || std::is_same_v<T, docx_parse::DocumentBody>,
                          "the model walker needs a rule for this type");
            out_ += '{';
            // Fields come in declaration order, each followed by ';'. For example, a record
            // holding true and the int 5 dumps as "{t;5;}".
            for_each_field(value, [&](const auto& field) {
                add(field);
                out_ += ';';
            });
            out_ += '}';
        }
    }

  private:
    // A text box's blocks are dumped in the JSON form the model writes for
    // them (members in key order), the form the box held when the digests
    // were first written.
    void add_text_body(const docx_parse::ShapeTextBody& body) {
        out_ += '{';
        // Every field except the block list goes through add as usual. Each block in the
        // vector<BlockContent> field is first turned into a JSON value, which add writes as JSON
        // text, so a long block becomes a hash like any long string.
        for_each_field(body, [&](const auto& field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>,
                                         std::vector<docx_parse::BlockContent>>) {
                out_ += '[';
                for (const docx_parse::BlockContent& block : field) {
                    add(platform::json::to_value(block, docx_parse::BLOCK_CONTENT));
                    out_ += '\n';
                }
                out_ += ']';
            } else {
                add(field);
            }
            out_ += ';';
        });
        out_ += '}';
    }

    void add_text(std::string_view text) {
        // Text of up to 160 bytes is written whole after its length, e.g. "abc" as "s3:abc".
        // Longer text becomes its length and hash, e.g. "h200:" followed by 16 hex digits. The
        // length prefix marks where the text ends, even when the text itself holds marker
        // characters.
        constexpr std::size_t SHOWN = 160;
        if (text.size() <= SHOWN) {
            out_ += fmt::format("s{}:", text.size());
            out_ += text;
            return;
        }
        out_ += fmt::format("h{}:{:016x}", text.size(), fnv1a64(text));
    }

    std::string out_;
};

// The dump of everything one read yields.
inline std::string dump_model(const docx_parse::ParsedDocument& document) {
    ModelDump dump;
    dump.add(document);
    return std::move(dump).take();
}

}  // namespace testing_support
