#pragma once

#include <map>
#include <string>
#include <vector>

namespace quill::testing {

// A report read back as a strict reader of our own HTML would: every element
// closed in order, no text that could be markup, and the tables and figures
// by id. Anything it does not expect is listed in problems.
struct ReadReport {
    std::vector<std::string> problems;
    std::vector<std::string> elements; // every element name met, in order
    // Rows of cells, unescaped, of each table by id (the header row first).
    std::map<std::string, std::vector<std::vector<std::string>>> tables;
    // Text, unescaped, of each element with an id (its descendants' text joined).
    std::map<std::string, std::string> texts;
    // How many elements of each name each figure holds, by figure id.
    std::map<std::string, std::map<std::string, int>> figureElements;
    // The attributes of every element of each figure, in order, by figure
    // id; the element's name under "".
    std::map<std::string, std::vector<std::map<std::string, std::string>>> figureShapes;
    std::string style; // the style sheet
};

ReadReport ReadHtmlReport(const std::string& html);

} // namespace quill::testing
