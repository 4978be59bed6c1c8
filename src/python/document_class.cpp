// The Document class: its member table, the two static constructors, the
// stamps, and the boundary of the members whose bodies arrive with the
// engine parts they call. The members that read the parsed document live in
// document_views.cpp.

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_edit/structured/content_control_records.hpp"
#include "docx_layout/pagination/layout_document.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "python/argument_binder.hpp"
#include "python/borrow_guard.hpp"
#include "python/call_rules/edit_origin_text.hpp"
#include "python/call_rules/image_scope.hpp"
#include "python/conversions.hpp"
#include "python/document_record.hpp"
#include "python/document_views.hpp"
#include "python/entry_points.hpp"
#include "python/file_io.hpp"
#include "python/open_document.hpp"
#include "python/os_error.hpp"
#include "python/py_ref.hpp"
#include "python/read_calls.hpp"
#include "python/read_limits.hpp"
#include "python/result_records.hpp"

namespace tdx_python {

namespace {

using docx_edit::MessageException;

// Each Signature pairs the call's name with its parameter table, and bind_arguments binds by that
// table; the index passed to each conversion below is the parameter's position in it, so
// reordering a table means renumbering every reader of it.
constexpr std::array<Parameter, 2> OPEN_PARAMETERS{{{"data"}, {"limits", true, false}}};
constexpr Signature OPEN{"Document.open()", OPEN_PARAMETERS};
constexpr std::array<Parameter, 2> OPEN_PATH_PARAMETERS{{{"path"}, {"limits", true, false}}};
constexpr Signature OPEN_PATH{"Document.open_path()", OPEN_PATH_PARAMETERS};

// para_id and text are read by replace_text at indexes 0 and 1.
constexpr std::array<Parameter, 2> REPLACE_TEXT_PARAMETERS{{{"para_id"}, {"text"}}};
constexpr Signature REPLACE_TEXT{"Document.replace_text()", REPLACE_TEXT_PARAMETERS};

// One table serves both export signatures, so export_call reads the same five indexes for either
// call: 0 revision_view, 1 stories, 2 include_formatting, 3 max_blocks, 4 max_bytes.
constexpr std::array<Parameter, 5> EXPORT_PARAMETERS{{
    {"revision_view", true, true},
    {"stories", true, false},
    {"include_formatting", true, false},
    {"max_blocks", true, false},
    {"max_bytes", true, false},
}};
constexpr Signature EXPORT_STRUCTURED{"Document.export_structured()", EXPORT_PARAMETERS};
// export_call tells the two exports apart by this object's address, not its contents, since both
// share EXPORT_PARAMETERS.
constexpr Signature EXPORT_MARKDOWN{"Document.export_markdown()", EXPORT_PARAMETERS};

constexpr std::array<Parameter, 3> LIST_CONTROLS_PARAMETERS{{
    {"stories", true, false},
    {"max_controls", true, false},
    {"max_bytes", true, false},
}};
constexpr Signature LIST_CONTENT_CONTROLS{"Document.list_content_controls()",
                                          LIST_CONTROLS_PARAMETERS};
// query sits at index 0, so the three options that list_content_controls reads at 0 to 2 are read
// here at 1 to 3.
constexpr std::array<Parameter, 4> FIND_CONTROLS_PARAMETERS{{
    {"query"},
    {"stories", true, false},
    {"max_controls", true, false},
    {"max_bytes", true, false},
}};
constexpr Signature FIND_CONTENT_CONTROLS{"Document.find_content_controls()",
                                          FIND_CONTROLS_PARAMETERS};

constexpr std::array<Parameter, 1> LAYOUT_PARAMETERS{{{"input"}}};
constexpr Signature LAYOUT{"Document.layout()", LAYOUT_PARAMETERS};

// family and data come first at 0 and 1; register_font reads bold and italic with a false
// fallback.
constexpr std::array<Parameter, 4> REGISTER_FONT_PARAMETERS{
    {{"family"}, {"data"}, {"bold", true, false}, {"italic", true, false}}};
constexpr Signature REGISTER_FONT{"Document.register_font()", REGISTER_FONT_PARAMETERS};
constexpr std::array<Parameter, 4> REGISTER_IMAGE_PARAMETERS{
    {{"rel_id"}, {"data"}, {"scope", true, false}, {"part", true, false}}};
constexpr Signature REGISTER_IMAGE{"Document.register_image()", REGISTER_IMAGE_PARAMETERS};

// to_page_index reads index 1 directly rather than through convert_argument, so a bad page gets no
// argument note.
constexpr std::array<Parameter, 2> RENDER_PNG_PARAMETERS{
    {{"display_list"}, {"page", false, false}}};
constexpr Signature RENDER_PNG{"Document.render_png()", RENDER_PNG_PARAMETERS};

constexpr std::array<Parameter, 3> SAVE_PARAMETERS{
    {{"now", true, false}, {"update_modified_date", true, false}, {"modified_by", true, false}}};
constexpr Signature SAVE{"Document.save()", SAVE_PARAMETERS};
// path is added at index 0, which shifts now, update_modified_date and modified_by to 1 through 3;
// save_call's First parameter absorbs that shift.
constexpr std::array<Parameter, 4> SAVE_PATH_PARAMETERS{{
    {"path"},
    {"now", true, false},
    {"update_modified_date", true, false},
    {"modified_by", true, false},
}};
constexpr Signature SAVE_PATH{"Document.save_path()", SAVE_PATH_PARAMETERS};

// These match the 10000 written into the export and control docstrings; changing one means
// changing the docstring text too.
constexpr std::uint32_t DEFAULT_MAX_BLOCKS = 10000;
constexpr std::uint32_t DEFAULT_MAX_CONTROLS = 10000;

// Yields nullptr for an omitted limits or None, which read_limits then receives; any other value
// goes through to_dict and comes back borrowed, or fails with the argument note.
CallResult<PyObject*> check_limits_argument(const BoundArguments& bound, std::size_t index) {
    if (!bound.given(index) || bound[index] == Py_None) return nullptr;
    return convert_argument(bound, index, to_dict);
}

// --- static constructors

// Reads the package with the interpreter lock released; `input` must stay
// unchanged until it returns.
CallResult<PyObject*> open_input(std::string_view input, const docx_parse::ParseLimits& limits) {
    // Declared outside the block so the result outlives GilRelease's scope; the Python object is
    // made only after the lock is back.
    std::expected<std::unique_ptr<DocumentRecord>, docx_edit::EngineError> record;
    {
        GilRelease release;
        // Runs without the interpreter lock, so nothing here touches Python objects; the limits
        // were already read into plain engine values.
        record = open_document(input, limits);
    }
    // The engine error is turned into a CallError only once the lock is held again.
    if (!record) return std::unexpected(CallError(std::move(record).error()));
    // On success the record's ownership moves into the new Document instance.
    return new_class_instance(ClassId::Document, std::move(*record));
}

// Steps run in order and each TDX_TRY returns at the first failure, so a bad data value is
// reported before limits is looked at.
CallResult<PyObject*> open(PyObject*, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(OPEN, args, kwargs));
    auto data = TDX_TRY(convert_argument(bound, 0, to_bytes));
    PyObject* limits = TDX_TRY(check_limits_argument(bound, 1));
    auto parse_limits = TDX_TRY(read_limits(limits));
    // Read in place, not copied: a bytes object cannot change, and the call's
    // arguments hold it until the open returns.
    return open_input(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                      parse_limits);
}

// Unlike open, limits is only type-checked before the file read; its contents are read after the
// read succeeds.
CallResult<PyObject*> open_path(PyObject*, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(OPEN_PATH, args, kwargs));
    auto path = TDX_TRY(convert_argument(bound, 0, to_path));
    PyObject* limits = TDX_TRY(check_limits_argument(bound, 1));
    std::expected<std::string, FileError> bytes;
    {
        GilRelease release;
        // The whole file is read into an owned string with the lock released; path is already a
        // plain string, so no Python object is needed.
        bytes = read_whole_file(path);
    }
    // A failed read is raised through raise_os_error with the path, and the limits dict is then
    // never read.
    if (!bytes) return raise_os_error(bytes.error(), path);
    // Only a readable file gets its limits read.
    auto parse_limits = TDX_TRY(read_limits(limits));
    // The file's bytes live in the local string, which outlives open_input.
    return open_input(*bytes, parse_limits);
}

// --- stamps

CallResult<PyObject*> get_author(PyObject* self) {
    // A shared borrow is enough for reading a stamp.
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return text_to_python(document_record(self).author);
}

// The value is converted before the exclusive borrow is tried, so no borrow is held while the
// conversion runs and a wrong-typed value fails first.
CallResult<int> set_author(PyObject* self, PyObject* value) {
    auto author = TDX_TRY(convert_named(value, "author", to_text));
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    // Later replace_text calls read the author from the record when they build their EditContext.
    document_record(self).author = std::move(author);
    return 0;
}

CallResult<PyObject*> get_origin(PyObject* self) {
    // The stored origin indexes EDIT_ORIGIN_TEXTS by its enum value, so the enum's order and the
    // text table's order must agree.
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return text_to_python(python_call_rules::EDIT_ORIGIN_TEXTS[static_cast<std::size_t>(
        document_record(self).origin)]);
}

CallResult<int> set_origin(PyObject* self, PyObject* value) {
    auto text = TDX_TRY(convert_named(value, "origin", to_text));
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    // Parsing runs under the exclusive borrow; unknown text becomes a ValueError with the parser's
    // message and leaves the stored origin unchanged.
    auto origin = python_call_rules::parse_edit_origin(text);
    if (!origin) return std::unexpected(MessageException::value_error(std::move(origin).error()));
    // The parsed value is cast to EditOrigin, which relies on its values lining up with
    // EditOrigin's.
    document_record(self).origin = static_cast<EditOrigin>(*origin);
    return 0;
}

CallResult<PyObject*> get_timestamp(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return text_to_python(document_record(self).timestamp);
}

CallResult<int> set_timestamp(PyObject* self, PyObject* value) {
    auto timestamp = TDX_TRY(convert_named(value, "timestamp", to_text));
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    // The text is stored as given, with no format check here; save_call falls back to it when now
    // is absent.
    document_record(self).timestamp = std::move(timestamp);
    return 0;
}

// --- edits, exports, layout, rendering, save

CallResult<PyObject*> replace_text(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Here the exclusive borrow is taken before the arguments are converted, the reverse of the
    // setters' order.
    auto bound = TDX_TRY(bind_arguments(REPLACE_TEXT, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    auto para_id = TDX_TRY(convert_argument(bound, 0, to_text));
    auto text = TDX_TRY(convert_argument(bound, 1, to_text));
    DocumentRecord& record = document_record(self);
    // Edits from Python are never tracked; the lock stays held, as the edit
    // is short and changes the model in place.
    const docx_edit::EditContext context{record.author, record.timestamp, false, record.origin};
    auto outcome = docx_edit::replace_paragraph_text(record.parsed, record.para_id_renames,
                                                     record.paragraph_index, context, para_id,
                                                     text);
    // A refused edit, such as an unknown ID, returns the engine error as a CallError and no Edit
    // is made.
    if (!outcome) return std::unexpected(CallError(std::move(outcome).error()));
    auto edit = std::make_unique<EditView>();
    // Without a range, para_id, story, start and end keep EditView's defaults; with one, para_id
    // and story come from the start position and only the end's offset is kept.
    if (outcome->range) {
        const auto& [start, end] = *outcome->range;
        edit->para_id = start.para_id;
        edit->story = start.story;
        edit->start = start.offset;
        edit->end = end.offset;
    }
    edit->new_para_ids = std::move(outcome->new_para_ids);
    edit->revision_ids = std::move(outcome->revision_ids);
    // The Edit instance takes ownership of the view.
    return new_class_instance(ClassId::Edit, std::move(edit));
}

// Refusals of the options come from the engine's own checks, before any
// work. The read itself runs on a copy of the model with the interpreter
// lock released; the Document stays borrowed for reading throughout.
template <const Signature& S>
CallResult<PyObject*> export_call(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The Signature is a template argument by reference, so each export gets its own instantiation
    // and the address test further down can pick the output form.
    auto bound = TDX_TRY(bind_arguments(S, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    // revision_view is converted with no fallback; stories, when None or omitted, becomes nullopt.
    auto revision_view = TDX_TRY(convert_argument(bound, 0, to_text));
    auto stories = TDX_TRY(convert_optional_argument(bound, 1, to_text_list));
    // Fallbacks are include_formatting true, max_blocks DEFAULT_MAX_BLOCKS and max_bytes
    // DEFAULT_READ_MAX_BYTES; given values go through to_u32.
    auto include_formatting = TDX_TRY(convert_argument(bound, 2, to_flag, true));
    auto max_blocks = TDX_TRY(convert_argument(bound, 3, to_u32, DEFAULT_MAX_BLOCKS));
    auto max_bytes = TDX_TRY(convert_argument(bound, 4, to_u32, DEFAULT_READ_MAX_BYTES));
    auto options = TDX_TRY(export_options_from_args(revision_view, stories, include_formatting,
                                                    max_blocks, max_bytes));
    // Checking before the lock is released means a refusal, for example a limit out of range, is
    // returned without starting the read.
    if (auto checked = docx_edit::check_export_options(options); !checked)
        return std::unexpected(CallError(docx_edit::EngineError(std::move(checked.error()))));
    const DocumentRecord& record = document_record(self);
    std::expected<std::string, docx_edit::EngineError> text;
    {
        GilRelease release;
        // The third argument is true only in export_markdown's instantiation, where S's address
        // equals EXPORT_MARKDOWN's; the shared borrow taken above stays held until return.
        text = structured_read_text(record.parsed, options, &S == &EXPORT_MARKDOWN);
    }
    if (!text) return std::unexpected(CallError(std::move(text).error()));
    // The engine's JSON text is turned into Python objects by json_text_to_python.
    return json_text_to_python(*text);
}

// Shared by list_content_controls and find_content_controls; both take the shared borrow before
// calling, and it must stay held across the unlocked read.
CallResult<PyObject*> control_read(PyObject* self, const docx_edit::ControlReadOptions& options,
                                   const std::optional<docx_edit::ContentControlQuery>& query) {
    if (auto checked = docx_edit::check_control_read_options(options); !checked)
        return std::unexpected(CallError(docx_edit::EngineError(std::move(checked.error()))));
    const DocumentRecord& record = document_record(self);
    std::expected<std::string, docx_edit::EngineError> text;
    {
        GilRelease release;
        // list_content_controls passes a nullopt query; find_content_controls passes the one it
        // parsed.
        text = control_read_text(record.parsed, options, query);
    }
    if (!text) return std::unexpected(CallError(std::move(text).error()));
    return json_text_to_python(*text);
}

CallResult<PyObject*> list_content_controls(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(LIST_CONTENT_CONTROLS, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    auto stories = TDX_TRY(convert_optional_argument(bound, 0, to_text_list));
    auto max_controls = TDX_TRY(convert_argument(bound, 1, to_u32, DEFAULT_MAX_CONTROLS));
    auto max_bytes = TDX_TRY(convert_argument(bound, 2, to_u32, DEFAULT_READ_MAX_BYTES));
    auto options = TDX_TRY(control_options_from_args(stories, max_controls, max_bytes));
    return control_read(self, options, std::nullopt);
}

CallResult<PyObject*> find_content_controls(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(FIND_CONTENT_CONTROLS, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    // stories and the limits are converted before the query, so their errors are reported first.
    auto stories = TDX_TRY(convert_optional_argument(bound, 1, to_text_list));
    auto max_controls = TDX_TRY(convert_argument(bound, 2, to_u32, DEFAULT_MAX_CONTROLS));
    auto max_bytes = TDX_TRY(convert_argument(bound, 3, to_u32, DEFAULT_READ_MAX_BYTES));
    // The query at index 0 is turned into JSON text the way json.dumps would before the engine
    // deserializes it; it gets no argument note, and an unparsable query is a ValueError prefixed
    // "invalid query: ".
    const std::string query_text = TDX_TRY(dumped_json_text(bound[0]));
    auto query = docx_edit::ContentControlQuery::deserialize(query_text);
    if (!query)
        return std::unexpected(
            MessageException::value_error("invalid query: " + query.error().message()));
    // Options are built only after the query parses.
    auto options = TDX_TRY(control_options_from_args(stories, max_controls, max_bytes));
    return control_read(self, options, *query);
}

// A str is the envelope's text as it stands; anything else, and a str that
// does not encode as UTF-8, is what json.dumps makes of it.
CallResult<std::string> layout_input_text(PyObject* input) {
    if (PyUnicode_Check(input)) {
        if (auto text = to_text(input)) return text;
        // The failed conversion left an exception set; it must be cleared before dumped_json_text
        // runs, or that call would start with a stale error.
        PyErr_Clear();
    }
    return dumped_json_text(input);
}

CallResult<PyObject*> layout(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(LAYOUT, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    // Errors from the text conversion or the dump carry no argument note, unlike
    // convert_argument's.
    const std::string text = TDX_TRY(layout_input_text(bound[0]));
    // The envelope is parsed with the lock held; only pagination, on the moved input, runs without
    // it. The Document's record is never read here, only borrowed.
    auto input = docx_layout::Input::deserialize(text);
    if (!input)
        return std::unexpected(
            MessageException::value_error("invalid layout input: " + input.error().message()));
    std::expected<docx_layout::LaidOutDocument, docx_edit::EngineError> laid_out;
    {
        GilRelease release;
        laid_out = docx_layout::layout_document(std::move(*input));
    }
    if (!laid_out) return std::unexpected(CallError(std::move(laid_out).error()));
    auto view = std::make_unique<LayoutView>();
    // The layout JSON and the page count are taken first; the display list's record, JSON and
    // contract version are then moved from a separately made DisplayListView into the layout
    // view's nested member.
    view->json = laid_out->layout.write_json();
    view->pages = laid_out->layout.pages.size();
    auto display_list = make_display_list_view(std::move(laid_out->display_list));
    view->display_list.record = std::move(display_list->record);
    view->display_list.json = std::move(display_list->json);
    view->display_list.contract_version = display_list->contract_version;
    return new_class_instance(ClassId::Layout, std::move(view));
}

CallResult<PyObject*> register_font(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(REGISTER_FONT, args, kwargs));
    // Registration changes the record's render state, so it takes the exclusive borrow, and it
    // runs with the interpreter lock held.
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    auto family = TDX_TRY(convert_argument(bound, 0, to_text));
    auto data = TDX_TRY(convert_argument(bound, 1, to_bytes));
    auto bold = TDX_TRY(convert_argument(bound, 2, to_flag, false));
    auto italic = TDX_TRY(convert_argument(bound, 3, to_flag, false));
    // data is passed as borrowed bytes; the returned id becomes a Python int.
    auto id = register_font_face(document_record(self).render, family, data, bold, italic);
    if (!id) return std::unexpected(CallError(std::move(id).error()));
    return unsigned_to_python(*id);
}

CallResult<PyObject*> register_image(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(REGISTER_IMAGE, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::exclusive(self));
    auto rel_id = TDX_TRY(convert_argument(bound, 0, to_text));
    auto data = TDX_TRY(convert_argument(bound, 1, to_bytes));
    // scope falls back to "body"; part, when None or omitted, becomes nullopt.
    auto scope = TDX_TRY(convert_argument(bound, 2, to_text, std::string("body")));
    auto part = TDX_TRY(convert_optional_argument(bound, 3, to_text));
    auto image_scope = python_call_rules::parse_image_scope(scope);
    if (!image_scope)
        return std::unexpected(MessageException::value_error(std::move(image_scope).error()));
    // Only the header_footer scope requires part; in other scopes an absent part is passed as an
    // empty string, and a given one is passed through.
    if (*image_scope == python_call_rules::ImageScope::HeaderFooter && !part)
        return std::unexpected(MessageException::value_error(
            "the header_footer scope needs the part's relationship id"));
    auto stored = register_image_bytes(document_record(self).render, *image_scope,
                                       part.value_or(std::string()), rel_id, data);
    if (!stored) return std::unexpected(CallError(std::move(stored).error()));
    // None is returned as a new reference, as a method result must be.
    Py_INCREF(Py_None);
    return Py_None;
}

CallResult<PyObject*> to_display_list(PyObject* value) {
    // Accepts only DisplayList instances and hands back the same borrowed object; for example, an
    // int yields "'int' object is not an instance of 'DisplayList'".
    if (!is_instance_of(value, ClassId::DisplayList)) return wrong_type(value, "DisplayList");
    return value;
}

// A page that is no unsigned integer is an IndexError naming what was given;
// the conversion's own error is dropped.
CallResult<std::size_t> to_page_index(const BoundArguments& bound) {
    // An omitted page means page 0.
    if (!bound.given(1)) return 0;
    auto page = to_u64(bound[1]);
    if (page) return static_cast<std::size_t>(*page);
    // Example: page=None fails to_u64, its error is cleared, str(None) gives "None", and the
    // result is an IndexError "page index None out of range"; if str() itself fails, that error is
    // returned instead.
    PyErr_Clear();
    PyRef shown(PyObject_Str(bound[1]));
    if (!shown) return python_error();
    auto text = TDX_TRY(to_text(shown.get()));
    return std::unexpected(
        MessageException::index_error(fmt::format("page index {} out of range", text)));
}

CallResult<PyObject*> render_png(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(RENDER_PNG, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    // display_list is converted with no fallback; page goes through to_page_index.
    PyObject* display_list = TDX_TRY(convert_argument(bound, 0, to_display_list));
    const std::size_t page = TDX_TRY(to_page_index(bound));
    // The display list is immutable and kept alive by the caller's reference.
    const auto& list = instance_record<DisplayListView>(display_list).record;
    std::expected<docx_raster::RenderedPage, docx_edit::EngineError> rendered;
    {
        // The shared borrow keeps registrations out while the lock is released.
        GilRelease release;
        // Reads the render state filled by register_font and register_image, plus the display
        // list's record, with the lock released.
        rendered = render_page_png(document_record(self).render, list, page);
    }
    if (!rendered) return std::unexpected(CallError(std::move(rendered).error()));
    auto png = std::make_unique<PngView>();
    // The PNG bytes are copied into the view and the skipped_images count carried over.
    png->bytes.assign(rendered->png.begin(), rendered->png.end());
    png->skipped_images = rendered->skipped_images;
    return new_class_instance(ClassId::Png, std::move(png));
}

// First is the index of the first option: 0 for save and 1 for save_path, whose path sits at index
// 0; if constexpr drops the path and file-write code from save's instantiation.
template <const Signature& S, std::size_t First>
CallResult<PyObject*> save_call(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(S, args, kwargs));
    // A shared borrow suffices, as saving only reads the record; it stays held across the unlocked
    // prepare and write.
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    std::string path;
    if constexpr (First == 1) path = TDX_TRY(convert_argument(bound, 0, to_path));
    auto now = TDX_TRY(convert_optional_argument(bound, First, to_text));
    auto update_modified_date = TDX_TRY(convert_argument(bound, First + 1, to_flag, false));
    auto modified_by = TDX_TRY(convert_optional_argument(bound, First + 2, to_text));
    const DocumentRecord& record = document_record(self);
    docx_parse::save::SaveOptions options;
    // An omitted or None now falls back to the document's timestamp; modified_by stays nullopt
    // when absent, and update_modified_date falls back to false.
    options.now = now ? std::move(*now) : record.timestamp;
    options.modified_by = std::move(modified_by);
    options.update_modified_date = update_modified_date;

    std::expected<std::string, docx_parse::DocxReadError> package;
    // written is read only when packaging succeeded and First is 1, the only case where the write
    // ran.
    std::expected<void, FileError> written;
    {
        // The shared borrow keeps writers out while the lock is released.
        GilRelease release;
        package = docx_parse::save::prepare_save(record.parsed, record.para_id_renames,
                                                 record.seed_text, options);
        // The file is written only after packaging succeeded, still without the lock.
        if constexpr (First == 1)
            if (package) written = write_whole_file(path, *package);
    }
    // A packaging failure is returned first, since no write was attempted then; its read error is
    // wrapped as an EngineError before becoming a CallError.
    if (!package)
        return std::unexpected(CallError(docx_edit::EngineError(std::move(package).error())));
    if constexpr (First == 1) {
        // A failed write is raised through raise_os_error with the path; success returns None as a
        // new reference.
        if (!written) return raise_os_error(written.error(), path);
        Py_INCREF(Py_None);
        return Py_None;
    } else {
        // save returns the package as a new bytes object; the string is viewed as std::byte, with
        // no copy, before bytes_to_python.
        return bytes_to_python(std::as_bytes(std::span(package->data(), package->size())));
    }
}

// --- the member table

#define SIGNATURE_DOC(sig, body) sig "\n--\n\n" body

// Each docstring starts with the signature and then "\n--\n\n", the form CPython takes as
// __text_signature__ so inspect can show the parameters; open and open_path are METH_STATIC and
// are called on the class. The all-null entry ends the table.
PyMethodDef document_methods[] = {
    {"open", method<open>(), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     SIGNATURE_DOC("open(data, *, limits=None)", "")},
    {"open_path", method<open_path>(), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     SIGNATURE_DOC("open_path(path, *, limits=None)", "")},
    {"structure", method<structure>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("structure($self)", "")},
    {"paragraphs", method<paragraphs>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("paragraphs($self)",
                   "Every paragraph in the body, table cells and content controls included.")},
    {"tables", method<tables>(), METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("tables($self)", "")},
    {"sections", method<sections>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("sections($self)", "")},
    {"headers", method<headers>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("headers($self)", "")},
    {"footers", method<footers>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("footers($self)", "")},
    {"paragraph", method<paragraph>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("paragraph($self, paragraph)",
                   "One paragraph by ID or by index into the body.")},
    {"replace_text", method<replace_text>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("replace_text($self, para_id, text)",
                   "Rewrite one paragraph's text, keeping its style and run formatting.\n\n"
                   "Raises `KeyError` for an unknown ID and `UnsupportedEditError` for a\n"
                   "paragraph the engine cannot rebuild from a single run.")},
    {"export_structured", method<export_call<EXPORT_STRUCTURED>>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC(
         "export_structured($self, *, revision_view, stories=None, "
         "include_formatting=True, max_blocks=10000, max_bytes=" TDX_DEFAULT_MAX_BYTES_TEXT ")",
         "Export the document as read-only structured content: a dict with the\n"
         "camelCase `schemaVersion: 1` schema, anchors scoped to this snapshot.\n\n"
         "Raises `ExportError` when the options are unusable (a limit out of range\n"
         "or no stories selected); its `failure` is the refusal as a dict.")},
    {"export_markdown", method<export_call<EXPORT_MARKDOWN>>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC(
         "export_markdown($self, *, revision_view, stories=None, "
         "include_formatting=True, max_blocks=10000, max_bytes=" TDX_DEFAULT_MAX_BYTES_TEXT ")",
         "`export_structured` rendered as Markdown: `{\"markdown\", \"anchors\",\n"
         "\"diagnostics\", \"truncated\"}`. Markdown keeps no Word layout.")},
    {"list_content_controls", method<list_content_controls>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("list_content_controls($self, *, stories=None, max_controls=10000, "
                   "max_bytes=" TDX_DEFAULT_MAX_BYTES_TEXT ")",
                   "The content controls of the current model in document order, as the\n"
                   "camelCase snapshot dict. Ids and anchors address this snapshot.")},
    {"find_content_controls", method<find_content_controls>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("find_content_controls($self, query, *, stories=None, max_controls=10000, "
                   "max_bytes=" TDX_DEFAULT_MAX_BYTES_TEXT ")",
                   "The content controls matching `query` exactly: `{\"kind\": \"id\", "
                   "\"controlId\"}`,\n`{\"kind\": \"tag\", \"tag\"}` or `{\"kind\": \"alias\", "
                   "\"alias\"}`.")},
    {"layout", method<layout>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("layout($self, input)",
                   "Paginate a `{\"measured\": [...], \"options\": {...}}` envelope.\n\n"
                   "The engine paginates blocks that were already measured; it does not\n"
                   "measure them, so the envelope carries the metrics.")},
    {"register_font", method<register_font>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("register_font($self, family, data, *, bold=False, italic=False)",
                   "Register a face for rasterization. No face is embedded in the wheel, so\n"
                   "text paints only in families registered here.")},
    {"register_image", method<register_image>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("register_image($self, rel_id, data, *, scope=\"body\", part=None)",
                   "Supply the bytes behind one relationship id the display list left\n"
                   "unresolved, scoped to the part that owns the id.")},
    {"render_png", method<render_png>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("render_png($self, display_list, page=0)",
                   "Rasterize one display-list page to deterministic PNG bytes.")},
    {"save", method<save_call<SAVE, 0>>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("save($self, *, now=None, update_modified_date=False, modified_by=None)", "")},
    {"save_path", method<save_call<SAVE_PATH, 1>>(), METH_VARARGS | METH_KEYWORDS,
     SIGNATURE_DOC("save_path($self, path, *, now=None, update_modified_date=False, "
                   "modified_by=None)",
                   "")},
    {nullptr, nullptr, 0, nullptr},
};

// Only author, origin and timestamp have setters; every other attribute is read-only. The all-null
// entry ends the table.
PyGetSetDef document_getset[] = {
    {"author", getter<get_author>, setter<set_author>, "Stamped on every edit this document makes.",
     nullptr},
    {"origin", getter<get_origin>, setter<set_origin>, "One of local, agent, remote, or system.",
     nullptr},
    {"timestamp", getter<get_timestamp>, setter<set_timestamp>,
     "The ISO-8601 clock reading edits and saves record. The engine has no\n"
     "clock of its own, so it defaults to the epoch and output stays\n"
     "reproducible until you set one.",
     nullptr},
    {"paragraph_ids", getter<get_paragraph_ids>, nullptr,
     "Body paragraph IDs in document order, each addressing one paragraph. A\n"
     "paragraph that repeats an earlier paragraph's ID reads as a fresh one,\n"
     "which a save writes once the paragraph is edited. A paragraph Word never\n"
     "stamped with a `w14:paraId` reads as `None` and cannot be edited by ID.",
     nullptr},
    {"warnings", getter<get_warnings>, nullptr,
     "What the parser could not represent. Parsing still succeeded.", nullptr},
    {"template_variables", getter<get_template_variables>, nullptr,
     "`{{name}}` placeholders the parser found in body text.", nullptr},
    {"text", getter<get_text>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Py_tp_new goes to refuse_construction; Documents here come from new_class_instance in
// open_input. The mapping slots give len() and indexing, and the zero entry ends the list.
PyType_Slot document_slots[] = {
    {Py_tp_new, slot_function(&refuse_construction)},
    {Py_tp_dealloc, slot_function(&dealloc_instance)},
    {Py_tp_methods, document_methods},
    {Py_tp_getset, document_getset},
    {Py_mp_length, slot_function(&length<document_length>)},
    {Py_mp_subscript, slot_function(&subscript<document_item>)},
    {Py_tp_repr, slot_function(&unary<document_repr>)},
    {0, nullptr},
};

// The instance size is DocumentInstance's, with no per-item size; with only Py_TPFLAGS_DEFAULT the
// type cannot be subclassed and is not tracked by the garbage collector. The "builtins." prefix
// sets its __module__.
PyType_Spec document_spec = {
    "builtins.Document", static_cast<int>(sizeof(DocumentInstance)), 0, Py_TPFLAGS_DEFAULT,
    document_slots,
};

}  // namespace

PyType_Spec& document_type_spec() {
    // The spec has static storage, so the returned reference stays valid for the life of the
    // process.
    return document_spec;
}

}  // namespace tdx_python
