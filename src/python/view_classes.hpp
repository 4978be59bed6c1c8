#pragma once
// Python objects of the model views: one new instance per record, a new
// list of new instances per list.

#include <memory>
#include <type_traits>
#include <vector>

#include "python/class_types.hpp"
#include "python/view_records.hpp"

namespace tdx_python {

template <class View>
constexpr ClassId CLASS_OF = ClassId::Paragraph;
template <>
inline constexpr ClassId CLASS_OF<TextRunView> = ClassId::TextRun;
template <>
inline constexpr ClassId CLASS_OF<TableView> = ClassId::Table;
template <>
inline constexpr ClassId CLASS_OF<TableRowView> = ClassId::TableRow;
template <>
inline constexpr ClassId CLASS_OF<TableCellView> = ClassId::TableCell;
template <>
inline constexpr ClassId CLASS_OF<SectionView> = ClassId::Section;
template <>
inline constexpr ClassId CLASS_OF<HeaderFooterView> = ClassId::HeaderFooter;
template <>
inline constexpr ClassId CLASS_OF<StructureView> = ClassId::Structure;

template <class View>
CallResult<PyObject*> view_to_python(View view) {
    return new_class_instance(CLASS_OF<View>, std::make_unique<View>(std::move(view)));
}

template <class View>
concept ViewRecord = std::is_base_of_v<InstanceRecord, View>;

// Copies each view; the vector stays as it was.
template <ViewRecord View>
CallResult<PyObject*> views_to_python(const std::vector<View>& views) {
    std::vector<std::unique_ptr<InstanceRecord>> records;
    records.reserve(views.size());
    for (const View& view : views) records.push_back(std::make_unique<View>(view));
    return views_to_list(CLASS_OF<View>, std::move(records));
}

// Views built for this call only are moved, not copied.
template <ViewRecord View>
CallResult<PyObject*> views_to_python(std::vector<View>&& views) {
    std::vector<std::unique_ptr<InstanceRecord>> records;
    records.reserve(views.size());
    for (View& view : views) records.push_back(std::make_unique<View>(std::move(view)));
    return views_to_list(CLASS_OF<View>, std::move(records));
}

// Each instance gets its own copy of the shared view; nested tables stay
// shared below it.
inline CallResult<PyObject*> views_to_python(const std::vector<SharedTableView>& views) {
    std::vector<std::unique_ptr<InstanceRecord>> records;
    records.reserve(views.size());
    for (const SharedTableView& view : views) records.push_back(std::make_unique<TableView>(*view));
    return views_to_list(ClassId::Table, std::move(records));
}

}  // namespace tdx_python
