#include "platform/xml/raw_writer.hpp"

#include <vector>

namespace platform::xml {

namespace {

void write_cdata(std::string_view text, std::string& out) {
    out.append("<![CDATA[");
    std::size_t pos = 0;
    for (std::size_t hit = text.find("]]>"); hit != std::string_view::npos;
         hit = text.find("]]>", pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append("]]]]><![CDATA[>");
        pos = hit + 3;
    }
    out.append(text.substr(pos));
    out.append("]]>");
}

void write_start(const XmlElement& element, bool escape_apos, std::string& out) {
    out.push_back('<');
    out.append(element.name());
    for (const XmlAttribute& attribute : element.attributes()) {
        out.push_back(' ');
        out.append(attribute.name);
        out.append("=\"");
        escape_xml(attribute.value,
                   ESCAPE_QUOTE | ESCAPE_WHITE_SPACE | (escape_apos ? ESCAPE_APOSTROPHE : 0u), out);
        out.push_back('"');
    }
}

void write_tree(const XmlElement& root, bool escape_apos, std::string& out) {
    struct Frame {
        const XmlElement* element;
        std::size_t next_child;
    };
    // Explicit stack: the depth of a tree is whatever the reader accepted.
    std::vector<Frame> stack;
    auto open = [&](const XmlElement& element) {
        write_start(element, escape_apos, out);
        if (element.children().empty()) {
            out.append("/>");
            return;
        }
        out.push_back('>');
        stack.push_back(Frame{&element, 0});
    };
    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        auto children = frame.element->children();
        if (frame.next_child == children.size()) {
            out.append("</");
            out.append(frame.element->name());
            out.push_back('>');
            stack.pop_back();
            continue;
        }
        const XmlNode& node = children[frame.next_child++];
        switch (node.kind()) {
            case XmlNodeKind::Element:
                open(node.as_element());  // may reallocate: `frame` is not used after
                break;
            case XmlNodeKind::Text:
                escape_xml_text(node.text(), out);
                break;
            case XmlNodeKind::CData:
                write_cdata(node.text(), out);
                break;
        }
    }
}

}  // namespace

void write_raw_xml(const XmlElement& element, std::string& out) {
    write_tree(element, false, out);
}

void write_raw_xml_with_apos(const XmlElement& element, std::string& out) {
    write_tree(element, true, out);
}

void escape_xml(std::string_view text, unsigned flags, std::string& out) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view replacement;
        switch (text[i]) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '"':
                if (!(flags & ESCAPE_QUOTE)) continue;
                replacement = "&quot;";
                break;
            case '\'':
                if (!(flags & ESCAPE_APOSTROPHE)) continue;
                replacement = "&apos;";
                break;
            case '\t':
                if (!(flags & ESCAPE_WHITE_SPACE)) continue;
                replacement = "&#x9;";
                break;
            case '\n':
                if (!(flags & ESCAPE_WHITE_SPACE)) continue;
                replacement = "&#xA;";
                break;
            case '\r':
                if (!(flags & ESCAPE_WHITE_SPACE)) continue;
                replacement = "&#xD;";
                break;
            default:
                continue;
        }
        out.append(text.substr(run, i - run));
        out.append(replacement);
        run = i + 1;
    }
    out.append(text.substr(run));
}

}  // namespace platform::xml
