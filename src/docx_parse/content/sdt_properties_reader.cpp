#include "docx_parse/content/sdt_properties_reader.hpp"

#include <string>
#include <string_view>

#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

struct ControlType {
    std::string_view local;
    std::string_view sdt_type;
};

constexpr ControlType CONTROL_TYPES[] = {
    {"richText", "richText"},
    {"text", "plainText"},
    {"picture", "picture"},
    {"date", "date"},
    {"dropDownList", "dropDownList"},
    {"comboBox", "comboBox"},
    {"group", "group"},
    {"bibliography", "bibliography"},
    {"citation", "citation"},
    {"equation", "equation"},
    {"docPartObj", "buildingBlockGallery"},
    {"docPartList", "buildingBlockGallery"},
    {"checkbox", "checkbox"},
    {"repeatingSection", "repeatingSection"},
    {"repeatingSectionItem", "repeatingSectionItem"},
};

}  // namespace

SdtProperties read_sdt_properties(const XmlElement* sdtPr, const XmlElement* sdtEndPr,
                                  const ooxml_drawingml::Theme*) {
    SdtProperties properties;
    if (sdtPr) {
        bool typed = false;
        for (const XmlElement& child : sdtPr->elements()) {
            for (const ControlType& type : CONTROL_TYPES) {
                if (child.local_name() != type.local) continue;
                properties.sdtType = std::string(type.sdt_type);
                typed = true;
                break;
            }
            if (typed) break;
        }
        std::string xml;
        platform::xml::write_raw_xml(*sdtPr, xml);
        properties.rawPropertiesXml = std::move(xml);
    }
    if (sdtEndPr) {
        std::string xml;
        platform::xml::write_raw_xml_with_apos(*sdtEndPr, xml);
        properties.rawEndPropertiesXml = std::move(xml);
    }
    return properties;
}

}  // namespace docx_parse
