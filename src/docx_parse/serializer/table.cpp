#include "docx_parse/serializer/table.hpp"

namespace docx_parse::serializer {

// Tables are refused until the table records reach the model: a save that
// dropped them would lose content without a word.
WriteResult write_table(const Table&, SerializerContext&) {
    return std::unexpected(save_error("tables cannot be written yet"));
}

}  // namespace docx_parse::serializer
