/*
 * Holds the package harnesses' shared parse limits and a structure-aware mutator. mutate_package
 * does a raw byte mutation one time in four, or whenever the bytes do not open as a container with
 * entries. Otherwise it unzips the package, mutates one part through LLVMFuzzerMutate, zips the
 * entries again and copies the archive back over the input. The seeded draws mean the same seed
 * and input pick the same branch and part.
 */
#include "package_mutation.hpp"

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/xml/zip_container.hpp"
#include "support/zip_fixture.hpp"

// libFuzzer's own mutation, or the replay driver's stand-in.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace tdx_fuzz {

namespace {

std::size_t raw_mutation(std::uint8_t* data, std::size_t size, std::size_t max_size) {
    return LLVMFuzzerMutate(data, size, max_size);
}

bool is_markup(std::string_view name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

}  // namespace

docx_parse::ParseLimits small_limits() {
    docx_parse::ParseLimits limits;
    // 8u << 20 is 8 MiB, the same cap used for XML text below.
    limits.xml_bytes = 8u << 20;
    limits.xml_events = 200000;
    limits.xml_text_bytes = 8u << 20;
    limits.xml_depth = 64;
    limits.attributes_per_element = 64;
    limits.attribute_bytes = 65536;
    limits.relationships = 2000;
    limits.leaf_values = 50000;
    limits.blocks = 20000;
    limits.paragraphs = 20000;
    limits.tables = 2000;
    limits.table_rows = 20000;
    limits.table_cells = 50000;
    limits.notes = 2000;
    limits.comments = 2000;
    limits.nesting_depth = 32;
    return limits;
}

std::size_t mutate_package(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned int seed) {
    std::minstd_rand random(seed);
    // A draw of 0 out of 0..3 skips the archive structure entirely.
    if (random() % 4 == 0) return raw_mutation(data, size, max_size);
    auto entries =
        docx_parse::read_zip_container(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entries || entries->empty()) return raw_mutation(data, size, max_size);

    std::vector<std::size_t> markup;
    for (std::size_t i = 0; i < entries->size(); ++i)
        if (is_markup((*entries)[i].name)) markup.push_back(i);
    const std::size_t chosen =
        markup.empty() ? random() % entries->size() : markup[random() % markup.size()];
    std::string part = (*entries)[chosen].data.str();
    // Room to grow the part by a little, as libFuzzer's own mutations do.
    const std::size_t room = part.size() + 256;
    // For example, a 1000-byte part gets a 1256-byte buffer, is mutated as 1000 bytes, and may
    // come back up to 1256.
    part.resize(room);
    const std::size_t mutated_size =
        LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(part.data()), room - 256, room);
    part.resize(mutated_size);
    (*entries)[chosen].data = std::move(part);

    std::vector<tdx_test::ZipFixtureEntry> zipped;
    zipped.reserve(entries->size());
    for (auto& entry : *entries)
        zipped.push_back({std::move(entry.name), std::move(entry.data), true});
    const std::string archive = tdx_test::make_zip(zipped);
    // The caller's buffer holds only max_size bytes, so a rezipped archive that outgrows it is
    // dropped for a raw mutation.
    if (archive.size() > max_size) return raw_mutation(data, size, max_size);
    std::memcpy(data, archive.data(), archive.size());
    return archive.size();
}

}  // namespace tdx_fuzz
