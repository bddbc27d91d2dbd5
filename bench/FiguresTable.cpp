/*
 * Formats numbers for the figures and renders the collected figures as one Markdown table, header
 * first.
 */
#include "FiguresTable.h"

#include <cstdio>

namespace bench {

std::string format(double value, int decimals, const std::string& unit) {
    char text[64];
    // The precision comes from `decimals`: format(2.345, 1, "") gives "2.3", and format(2.345, 1,
    // "ms") gives "2.3 ms".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return unit.empty() ? text : std::string(text) + " " + unit;
}

std::string FiguresTable::markdown() const {
    std::string table = "| figure | measured | target | met? | from |\n|---|---|---|---|---|\n";
    // An unmet figure shows as bold "**no**" so that it stands out.
    for (const Figure& f : figures_)
        table += "| " + f.name + " | " + f.measured + " | " + f.target + " | " +
                 (f.met ? "yes" : "**no**") + " | " + f.source + " |\n";
    return table;
}

}  // namespace bench
