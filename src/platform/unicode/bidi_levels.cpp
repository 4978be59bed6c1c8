/*
 * Computes one embedding level per code point of a single paragraph with the bidirectional
 * algorithm. ParagraphResolver classifies each code point and matches isolate initiators to their
 * PDIs. Its resolve method then applies the explicit embeddings, splits the text into isolating
 * run sequences, and resolves the weak types, brackets, neutrals and implicit levels of each
 * sequence. Finally it gives the removed formatting characters the level of the character before
 * them. types_ is rewritten in place step by step while original_ keeps the classes from
 * bidi_class, and levels_ is set by the explicit pass and then raised by the implicit rules.
 */
#include "platform/unicode/bidi_levels.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/unicode/bidi_class.hpp"

namespace platform::unicode {
namespace {

using C = BidiClass;
// Marks "no match" or "no run" in the index tables; the largest size_t is never a valid position.
constexpr std::size_t NONE = static_cast<std::size_t>(-1);
// Bracket pairs nested deeper than this are not paired at all.
constexpr std::size_t MAX_BRACKET_STACK = 63;

// These classes are left out of the run sequences and get their final level only at the end of
// resolve.
bool is_removed(C c) {
    return c == C::LRE || c == C::LRO || c == C::RLE || c == C::RLO || c == C::PDF || c == C::BN;
}

bool is_isolate_initiator(C c) {
    return c == C::LRI || c == C::RLI || c == C::FSI;
}

// The class set that the neutral rules treat as neutral, with the isolate controls included.
bool is_neutral_or_isolate(C c) {
    return c == C::B || c == C::S || c == C::WS || c == C::ON || is_isolate_initiator(c) ||
           c == C::PDI;
}

// Numbers count as right-to-left wherever neutrals and brackets look for a
// strong neighbour.
C strong_direction(C c) {
    if (c == C::L) return C::L;
    if (c == C::R || c == C::EN || c == C::AN) return C::R;
    // Every other class, NSM and the neutrals among them, gives ON, which callers read as "not
    // strong".
    return C::ON;
}

C direction_of_level(std::uint8_t level) {
    // Odd levels run right to left: level 0 gives L, level 1 gives R, level 2 gives L.
    return (level & 1) ? C::R : C::L;
}

// U+2329/U+232A are canonically equal to U+3008/U+3009 and pair with them.
char32_t canonical_bracket(char32_t c) {
    if (c == 0x2329) return 0x3008;
    if (c == 0x232A) return 0x3009;
    return c;
}

// Holds all state for one paragraph; resolve moves levels_ out, so it is meant to be called once.
class ParagraphResolver {
  public:
    ParagraphResolver(std::span<const char32_t> text, std::uint8_t paragraph_level)
        : text_(text), n_(text.size()), pl_(paragraph_level) {
        original_.reserve(n_);
        for (char32_t c : text_) original_.push_back(bidi_class(c));
        types_ = original_;
        // Every level starts at the paragraph level, and the explicit pass overwrites it.
        levels_.assign(n_, pl_);
        // This must run before resolve_explicit, because FSI and the run sequences look up
        // matching PDIs.
        match_isolates();
    }

    std::vector<std::uint8_t> resolve() {
        resolve_explicit();
        // Sequences are built only after the explicit pass, because level runs follow from the
        // explicit levels.
        for (auto& sequence : isolating_run_sequences()) resolve_sequence(sequence);
        for (std::size_t i = 0; i < n_; ++i)
            if (is_removed(original_[i])) levels_[i] = i == 0 ? pl_ : levels_[i - 1];
        // Moving the vector out leaves levels_ empty.
        return std::move(levels_);
    }

  private:
    struct Sequence {
        std::vector<std::size_t> positions;
        // sos and eos are the strong directions assumed before the first position and after the
        // last.
        C sos = C::L;
        C eos = C::L;
    };

    void match_isolates() {
        matching_pdi_.assign(n_, NONE);
        // A PDI with no open initiator stays unmatched, and initiators still open at the end keep
        // NONE; for example, in LRI RLI PDI, only the RLI is matched, to index 2.
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < n_; ++i) {
            if (is_isolate_initiator(original_[i])) {
                open.push_back(i);
            } else if (original_[i] == C::PDI && !open.empty()) {
                matching_pdi_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    // The direction of the first strong character in [from, to), skipping
    // nested isolates; ON when there is none.
    C first_strong(std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to; ++i) {
            C c = original_[i];
            if (c == C::L) return C::L;
            if (c == C::R || c == C::AL) return C::R;
            if (is_isolate_initiator(c)) {
                // A nested isolate without a PDI runs to the paragraph end, so nothing after it
                // can be the first strong character.
                if (matching_pdi_[i] == NONE) return C::ON;
                // Jumping to the PDI lets the loop's ++i step past it.
                i = matching_pdi_[i];
            }
        }
        return C::ON;
    }

    void resolve_explicit() {
        struct Entry {
            std::uint8_t level;
            C override_class;
            bool isolate;
        };
        std::vector<Entry> stack;
        // Leaves room for every valid level up to MAX_BIDI_DEPTH plus the bottom entry.
        stack.reserve(MAX_BIDI_DEPTH + 2);
        // The bottom entry is never popped: a PDF pops only when the stack holds at least two
        // entries, and a PDI pops only after counting a valid isolate.
        stack.push_back({pl_, C::ON, false});
        std::size_t overflow_isolates = 0, overflow_embeddings = 0, valid_isolates = 0;

        auto next_level = [](std::uint8_t level, bool rtl) -> unsigned {
            // Gives the least odd level above `level` for right to left, and the least even level
            // above it otherwise; from 0 that is 1 or 2, and from 1 it is 3 or 2.
            return rtl ? ((level + 1u) | 1u) : ((level + 2u) & ~1u);
        };
        auto take_top = [&](std::size_t i) {
            levels_[i] = stack.back().level;
            // An override class replaces the character's type; ON means there is no override.
            if (stack.back().override_class != C::ON) types_[i] = stack.back().override_class;
        };

        for (std::size_t i = 0; i < n_; ++i) {
            C c = original_[i];
            switch (c) {
                case C::RLE:
                case C::LRE:
                case C::RLO:
                case C::LRO: {
                    // The embedding control takes the enclosing level before its own push.
                    levels_[i] = stack.back().level;
                    unsigned level = next_level(stack.back().level, c == C::RLE || c == C::RLO);
                    // A push needs a level within range and no pending overflow; once an isolate
                    // has overflowed, further embeddings are not even counted.
                    if (level <= MAX_BIDI_DEPTH && overflow_isolates == 0 &&
                        overflow_embeddings == 0) {
                        C override_class = c == C::RLO ? C::R : c == C::LRO ? C::L : C::ON;
                        stack.push_back({static_cast<std::uint8_t>(level), override_class, false});
                    } else if (overflow_isolates == 0) {
                        ++overflow_embeddings;
                    }
                    break;
                }
                case C::RLI:
                case C::LRI:
                case C::FSI: {
                    // The initiator takes the outer level and override before it pushes its own
                    // level.
                    take_top(i);
                    bool rtl = c == C::RLI;
                    if (c == C::FSI) {
                        // An unmatched FSI looks for the first strong character up to the
                        // paragraph end; the isolate is right to left only when that character is
                        // R or AL.
                        std::size_t end = matching_pdi_[i] == NONE ? n_ : matching_pdi_[i];
                        rtl = first_strong(i + 1, end) == C::R;
                    }
                    unsigned level = next_level(stack.back().level, rtl);
                    if (level <= MAX_BIDI_DEPTH && overflow_isolates == 0 &&
                        overflow_embeddings == 0) {
                        ++valid_isolates;
                        stack.push_back({static_cast<std::uint8_t>(level), C::ON, true});
                    } else {
                        ++overflow_isolates;
                    }
                    break;
                }
                case C::PDI:
                    // A PDI first closes an overflowed isolate; failing that, it closes a valid
                    // isolate by popping the embeddings opened inside it and then the isolate
                    // entry itself.
                    if (overflow_isolates > 0) {
                        --overflow_isolates;
                    } else if (valid_isolates > 0) {
                        overflow_embeddings = 0;
                        while (!stack.back().isolate) stack.pop_back();
                        stack.pop_back();
                        --valid_isolates;
                    }
                    // The level is taken after the pop, so a PDI gets the same level as its
                    // initiator.
                    take_top(i);
                    break;
                case C::PDF:
                    // While an isolate overflow is pending, a PDF does nothing; otherwise an
                    // embedding overflow absorbs it, and only then does it pop an embedding, but
                    // never an isolate entry.
                    if (overflow_isolates > 0) {
                    } else if (overflow_embeddings > 0) {
                        --overflow_embeddings;
                    } else if (!stack.back().isolate && stack.size() >= 2) {
                        stack.pop_back();
                    }
                    levels_[i] = stack.back().level;
                    break;
                case C::B:
                    levels_[i] = pl_;
                    break;
                case C::BN:
                    // A BN takes the level but not the override; resolve replaces its level at the
                    // end.
                    levels_[i] = stack.back().level;
                    break;
                default:
                    take_top(i);
                    break;
            }
        }
    }

    std::vector<Sequence> isolating_run_sequences() const {
        std::vector<std::size_t> kept;
        kept.reserve(n_);
        for (std::size_t i = 0; i < n_; ++i)
            if (!is_removed(original_[i])) kept.push_back(i);

        // Level runs as [begin, end) ranges of `kept`.
        struct Run {
            std::size_t begin, end;
        };
        std::vector<Run> runs;
        std::vector<std::size_t> run_starting_at(n_, NONE);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            // For example, levels 0,0,1,1,0 over the kept positions give the runs [0,2), [2,4) and
            // [4,5).
            if (k == 0 || levels_[kept[k]] != levels_[kept[k - 1]]) {
                // The table is indexed by text position, so a matching PDI can find the run it
                // opens.
                run_starting_at[kept[k]] = runs.size();
                runs.push_back({k, k + 1});
            } else {
                runs.back().end = k + 1;
            }
        }
        // A run that ends with an isolate initiator continues with the run
        // that begins at the initiator's matching PDI.
        std::vector<std::size_t> continuation(runs.size(), NONE);
        std::vector<bool> is_continuation(runs.size(), false);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::size_t last = kept[runs[r].end - 1];
            if (!is_isolate_initiator(original_[last]) || matching_pdi_[last] == NONE) continue;
            std::size_t next = run_starting_at[matching_pdi_[last]];
            // A PDI inside the same run as the text before it, as in an empty isolate, has no run
            // to chain to.
            if (next == NONE) continue;
            continuation[r] = next;
            is_continuation[next] = true;
        }

        std::vector<Sequence> sequences;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            // A chained run is reached only from the run before it, so no run is walked twice.
            if (is_continuation[r]) continue;
            Sequence sequence;
            for (std::size_t at = r; at != NONE; at = continuation[at])
                for (std::size_t k = runs[at].begin; k < runs[at].end; ++k)
                    sequence.positions.push_back(kept[k]);
            sequences.push_back(std::move(sequence));
        }

        // Neighbours for sos and eos skip the removed characters.
        std::vector<std::size_t> kept_index(n_, NONE);
        for (std::size_t k = 0; k < kept.size(); ++k) kept_index[kept[k]] = k;
        for (auto& sequence : sequences) {
            std::size_t first = sequence.positions.front();
            std::size_t last = sequence.positions.back();
            std::uint8_t level = levels_[first];
            std::size_t first_k = kept_index[first];
            // The level of the previous kept character, or the paragraph level at the start.
            std::uint8_t before = first_k == 0 ? pl_ : levels_[kept[first_k - 1]];
            std::size_t last_k = kept_index[last];
            std::uint8_t after = pl_;
            // A sequence that ends in an isolate initiator, or at the paragraph end, compares its
            // level against the paragraph level.
            if (!is_isolate_initiator(original_[last]) && last_k + 1 < kept.size())
                after = levels_[kept[last_k + 1]];
            // The higher level decides the direction; for example, a level-2 run after paragraph
            // level 1 gives max 2, so sos is L.
            sequence.sos = direction_of_level(std::max(level, before));
            sequence.eos = direction_of_level(std::max(levels_[last], after));
        }
        return sequences;
    }

    void resolve_sequence(const Sequence& sequence) {
        const auto& s = sequence.positions;
        const std::size_t m = s.size();
        // Reaching types_ through the positions lets the rules treat a chained sequence as
        // contiguous text across isolates.
        auto type = [&](std::size_t k) -> C& { return types_[s[k]]; };

        // W1: marks take the class of what they follow.
        for (std::size_t k = 0; k < m; ++k) {
            if (type(k) != C::NSM) continue;
            C before = k == 0 ? sequence.sos : type(k - 1);
            type(k) = is_isolate_initiator(before) || before == C::PDI ? C::ON : before;
        }
        // W2, W3.
        C last_strong = sequence.sos;
        for (std::size_t k = 0; k < m; ++k) {
            C t = type(k);
            // EN after AL becomes AN; AL is turned into R only in the next loop, so this pass
            // still sees AL.
            if (t == C::L || t == C::R || t == C::AL)
                last_strong = t;
            else if (t == C::EN && last_strong == C::AL)
                type(k) = C::AN;
        }
        for (std::size_t k = 0; k < m; ++k)
            if (type(k) == C::AL) type(k) = C::R;
        // W4: one separator between two numbers of its kind.
        for (std::size_t k = 1; k + 1 < m; ++k) {
            // For example, EN ES EN gives EN EN EN, and AN CS AN gives AN AN AN, but EN CS AN
            // stays unchanged.
            C t = type(k), before = type(k - 1), after = type(k + 1);
            if (t == C::ES && before == C::EN && after == C::EN)
                type(k) = C::EN;
            else if (t == C::CS && before == after && (before == C::EN || before == C::AN))
                type(k) = before;
        }
        // W5: terminators next to European numbers.
        for (std::size_t k = 0; k < m;) {
            if (type(k) != C::ET) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < m && type(end) == C::ET) ++end;
            // A run of ET joins a European number that borders it on either side; for example, "$"
            // before "5" becomes EN.
            bool touches_number =
                (k > 0 && type(k - 1) == C::EN) || (end < m && type(end) == C::EN);
            if (touches_number)
                for (std::size_t j = k; j < end; ++j) type(j) = C::EN;
            k = end;
        }
        // W6, W7.
        for (std::size_t k = 0; k < m; ++k)
            if (type(k) == C::ES || type(k) == C::ET || type(k) == C::CS) type(k) = C::ON;
        // An EN whose last strong type, or sos, is L becomes L.
        last_strong = sequence.sos;
        for (std::size_t k = 0; k < m; ++k) {
            C t = type(k);
            if (t == C::L || t == C::R)
                last_strong = t;
            else if (t == C::EN && last_strong == C::L)
                type(k) = C::L;
        }

        // All positions of a sequence share one level, so the first position gives the embedding
        // direction.
        const C embedding = direction_of_level(levels_[s.front()]);
        // Brackets are resolved after the weak rules and before the neutral rules, so they see
        // numbers and can then act as strong neighbours.
        resolve_brackets(sequence, embedding);

        // N1, N2: runs of neutrals take matching neighbours, else the
        // embedding direction.
        for (std::size_t k = 0; k < m;) {
            if (!is_neutral_or_isolate(type(k))) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < m && is_neutral_or_isolate(type(end))) ++end;
            // EN and AN neighbours count as R, and the edges of the sequence use sos and eos.
            C before = k == 0 ? sequence.sos : strong_direction(type(k - 1));
            C after = end == m ? sequence.eos : strong_direction(type(end));
            // For example, R WS R resolves to R, while L WS R takes the embedding direction.
            C resolved = before == after ? before : embedding;
            for (std::size_t j = k; j < end; ++j) type(j) = resolved;
            k = end;
        }

        // I1, I2.
        for (std::size_t k = 0; k < m; ++k) {
            std::uint8_t& level = levels_[s[k]];
            C t = type(k);
            // On even levels, R adds 1 and AN or EN adds 2; on odd levels, L, EN or AN adds 1. So
            // an EN at level 0 or at level 1 ends at level 2.
            if ((level & 1) == 0) {
                if (t == C::R)
                    level += 1;
                else if (t == C::AN || t == C::EN)
                    level += 2;
            } else if (t == C::L || t == C::EN || t == C::AN) {
                level += 1;
            }
        }
    }

    void resolve_brackets(const Sequence& sequence, C embedding) {
        const auto& s = sequence.positions;
        const std::size_t m = s.size();
        struct Open {
            char32_t closer;
            std::size_t at;
        };
        std::vector<Open> open;
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t k = 0; k < m; ++k) {
            // Only characters that are still ON can pair, so an overridden bracket is ignored.
            if (types_[s[k]] != C::ON) continue;
            char32_t c = text_[s[k]];
            BracketType kind = bracket_type(c);
            if (kind == BracketType::Open) {
                // When the opener stack is full, the scan stops, and the pairs found so far are
                // still resolved.
                if (open.size() == MAX_BRACKET_STACK) break;
                // The expected closer is canonicalized, so U+2329 can be closed by U+3009.
                open.push_back({canonical_bracket(paired_bracket(c)), k});
            } else if (kind == BracketType::Close) {
                char32_t closer = canonical_bracket(c);
                // The stack is searched from the top; a matching opener drops every opener above
                // it, and a closer that matches nothing is ignored.
                for (std::size_t j = open.size(); j-- > 0;) {
                    if (open[j].closer != closer) continue;
                    pairs.emplace_back(open[j].at, k);
                    open.resize(j);
                    break;
                }
            }
        }
        // Pairs are sorted by opener position, so outer pairs resolve before inner ones, and later
        // pairs see the types that earlier pairs set.
        std::sort(pairs.begin(), pairs.end());

        const C opposite = embedding == C::L ? C::R : C::L;
        for (auto [opener, closer] : pairs) {
            bool found_embedding = false, found_opposite = false;
            // The scan stops at the first character in the embedding direction; an opposite one is
            // only noted.
            for (std::size_t k = opener + 1; k < closer && !found_embedding; ++k) {
                C d = strong_direction(types_[s[k]]);
                if (d == embedding)
                    found_embedding = true;
                else if (d == opposite)
                    found_opposite = true;
            }
            C resolved;
            if (found_embedding) {
                resolved = embedding;
            } else if (found_opposite) {
                // The context is the nearest strong character before the opener within the
                // sequence, or sos when there is none.
                C context = sequence.sos;
                for (std::size_t k = opener; k-- > 0;) {
                    C d = strong_direction(types_[s[k]]);
                    if (d != C::ON) {
                        context = d;
                        break;
                    }
                }
                resolved = context == opposite ? opposite : embedding;
            } else {
                // A pair with nothing strong inside is left to the neutral rules.
                continue;
            }
            for (std::size_t bracket : {opener, closer}) {
                types_[s[bracket]] = resolved;
                // Characters that were NSM right after a bracket take the bracket's new type.
                for (std::size_t k = bracket + 1; k < m && original_[s[k]] == C::NSM; ++k)
                    types_[s[k]] = resolved;
            }
        }
    }

    // A view of the caller's text, which must outlive the resolver.
    std::span<const char32_t> text_;
    std::size_t n_;
    // The paragraph level, already reduced to 0 or 1 by resolve_bidi_levels.
    std::uint8_t pl_;
    std::vector<C> original_;
    std::vector<C> types_;
    std::vector<std::uint8_t> levels_;
    // For each isolate initiator, the position of its PDI, or NONE.
    std::vector<std::size_t> matching_pdi_;
};

}  // namespace

std::vector<std::uint8_t> resolve_bidi_levels(std::span<const char32_t> paragraph,
                                              std::uint8_t paragraph_level) {
    // An empty paragraph returns no levels without building a resolver.
    if (paragraph.empty()) return {};
    // Only the low bit of paragraph_level is kept, so 2 becomes 0 and 3 becomes 1.
    return ParagraphResolver(paragraph, paragraph_level & 1).resolve();
}

}  // namespace platform::unicode
