/*
 * Reads a generated HTML report back in one pass from left to right, taking text runs and tags in
 * turn and listing each surprise in problems instead of stopping, except for a tag with no closing
 * '>'. A stack of open elements, each with its id, decides where text goes: to every open element
 * that has an id, and to the current cell of the table being read. Inside a figure, each start tag
 * is counted and its attributes are kept by figure id, while table, tr, td and th build the rows.
 * Style sheets are taken raw, and the UTF-8 check and the allowed names are applied alongside.
 */
#include "htmlreader.h"

#include <set>

namespace quill::testing {

namespace {

// Checks only the shape of each sequence. The lead byte's high bits give the length: 0xxxxxxx is
// one byte, 110xxxxx two, 1110xxxx three and 11110xxx four, and each following byte must be
// 10xxxxxx. For a lead of 0xC5, 0xC5 >> 5 is 6, so the sequence is two bytes.
bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // A lone continuation byte, or a lead of 0xF8 or above, gets length 0; a sequence cut off
        // by the end of the text also fails.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Element names a report may use, matched with case, as clipPath shows. Any other name is listed
// as a problem but is still parsed.
const std::set<std::string> kAllowed = {
    "html", "head", "meta",    "title",      "style",  "body",   "header",  "h1",
    "h2",   "p",    "section", "div",        "table",  "thead",  "tbody",   "tr",
    "th",   "td",   "figure",  "figcaption", "svg",    "defs",   "pattern", "rect",
    "text", "line", "g",       "path",       "circle", "footer", "clipPath"};

} // namespace

ReadReport ReadHtmlReport(const std::string& html) {
    ReadReport report;
    const auto problem = [&](const std::string& what) { report.problems.push_back(what); };
    if (!IsValidUtf8(html))
        problem("not UTF-8");
    const std::string doctype = "<!DOCTYPE html>\n";
    if (html.compare(0, doctype.size(), doctype) != 0)
        problem("no doctype");

    struct Open {
        std::string name;
        std::string id;
    };
    std::vector<Open> stack;
    std::string currentTable, currentFigure;
    // Without the doctype, reading starts at byte 0, so whatever is there is read as text or tags.
    std::size_t at = html.compare(0, doctype.size(), doctype) == 0 ? doctype.size() : 0;

    // Text belongs to every open element with an id, so an ancestor's text joins the text of all
    // its descendants. In a table, text goes to the last cell of the last row, and it is dropped
    // when no cell is open yet.
    const auto addText = [&](const std::string& text) {
        for (const Open& open : stack)
            if (!open.id.empty())
                report.texts[open.id] += text;
        if (!currentTable.empty() && !report.tables[currentTable].empty() &&
            !report.tables[currentTable].back().empty())
            report.tables[currentTable].back().back() += text;
    };

    while (at < html.size()) {
        if (html[at] != '<') {
            const std::size_t end = html.find('<', at);
            const std::string raw =
                html.substr(at, end == std::string::npos ? std::string::npos : end - at);
            std::string text;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '>' || raw[i] == '"' || raw[i] == '\'')
                    problem("a bare " + std::string(1, raw[i]) + " in text");
                if (raw[i] != '&') {
                    text += raw[i];
                    continue;
                }
                // Only these five entities are known. For '&amp;' the index jumps four places and
                // the loop's increment then passes the ';'. An unknown '&' is flagged and left out
                // of the text.
                static const std::pair<const char*, char> kEntities[] = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
                bool known = false;
                for (const auto& [entity, c] : kEntities) {
                    if (raw.compare(i, std::string(entity).size(), entity) == 0) {
                        text += c;
                        i += std::string(entity).size() - 1;
                        known = true;
                        break;
                    }
                }
                if (!known)
                    problem("a bare & in text");
            }
            addText(text);
            at = end == std::string::npos ? html.size() : end;
            continue;
        }
        // The tag runs to the first '>'. If there is none, reading ends, and the open-element
        // check below still runs.
        const std::size_t close = html.find('>', at);
        if (close == std::string::npos) {
            problem("a tag without end");
            break;
        }
        std::string tag = html.substr(at + 1, close - at - 1);
        at = close + 1;
        if (tag.starts_with("/")) {
            const std::string name = tag.substr(1);
            // A closing tag must match the innermost open element. A mismatch is flagged and
            // ignored, and the stack stays as it was.
            if (stack.empty() || stack.back().name != name) {
                problem("</" + name + "> closes " +
                        (stack.empty() ? "nothing" : stack.back().name));
                continue;
            }
            if (name == "table")
                currentTable.clear();
            if (name == "figure")
                currentFigure.clear();
            stack.pop_back();
            continue;
        }
        // A '/' just before '>' marks a self-closing tag; the slash is removed so that the name
        // and attributes are read the same way.
        const bool selfClosing = tag.ends_with("/");
        if (selfClosing)
            tag.pop_back();
        const std::string name = tag.substr(0, tag.find(' '));
        report.elements.push_back(name);
        if (!kAllowed.contains(name))
            problem("an element <" + name + ">");
        // Attributes: name="value", values without quotes or angle brackets.
        std::map<std::string, std::string> attributes;
        // The name runs from the first non-space to '="', and the value runs to the next '"'.
        // Anything else ends the attribute reading with a problem.
        for (std::size_t i = name.size(); i < tag.size();) {
            while (i < tag.size() && tag[i] == ' ')
                ++i;
            if (i >= tag.size())
                break;
            const std::size_t equals = tag.find("=\"", i);
            const std::size_t end =
                equals == std::string::npos ? std::string::npos : tag.find('"', equals + 2);
            if (end == std::string::npos) {
                problem("an attribute that is not name=\"value\": " + tag);
                break;
            }
            const std::string attribute = tag.substr(i, equals - i);
            const std::string value = tag.substr(equals + 2, end - equals - 2);
            if (value.find('<') != std::string::npos || value.find('>') != std::string::npos)
                problem("an angle bracket in an attribute");
            if (attribute.starts_with("on") || attribute == "src" || attribute == "href" ||
                attribute == "xlink:href")
                problem("an attribute " + attribute);
            // A repeated attribute keeps its last value.
            attributes[attribute] = value;
            i = end + 1;
        }
        // Inside a figure, every start tag is counted and its attributes are kept. The figure's
        // own tag is met before currentFigure is set, so it is not among them.
        if (!currentFigure.empty()) {
            ++report.figureElements[currentFigure][name];
            auto& shape = report.figureShapes[currentFigure].emplace_back(attributes);
            shape[""] = name;
        }
        const std::string id = attributes.contains("id") ? attributes["id"] : "";
        if (name == "table") {
            currentTable = id;
            // Creating the entry lists a table even when it has no rows. A table without an id
            // gets an empty entry under "" and records no rows, since currentTable stays empty.
            report.tables[id];
        }
        if (name == "figure")
            currentFigure = id;
        if (name == "tr" && !currentTable.empty())
            report.tables[currentTable].emplace_back();
        if ((name == "td" || name == "th") && !currentTable.empty() &&
            !report.tables[currentTable].empty())
            report.tables[currentTable].back().emplace_back();
        // meta and self-closing tags take no closing tag, so they never go on the stack.
        if (name == "meta" || selfClosing)
            continue;
        if (name == "style") {
            // The style sheet is copied raw up to '</style>', entities included, and that closing
            // tag is consumed here. Several sheets are joined into one.
            const std::size_t end = html.find("</style>", at);
            report.style += html.substr(at, end - at);
            at = end + std::string("</style>").size();
            continue;
        }
        stack.push_back({name, id});
    }
    if (!stack.empty())
        problem("<" + stack.back().name + "> left open");
    return report;
}

} // namespace quill::testing
