// libFuzzer target for the .kicad_mod reader and the page's drawing of a
// footprint: any bytes give pads or a problem with its line, and whatever
// is read draws as one SVG element that says nothing but shapes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "footprint_file.h"
#include "report_html.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    footprints::Footprint footprint;
    footprints::Problem problem;
    if (!footprints::readFootprint(text, &footprint, &problem)) {
        if (problem.line < 1 || problem.message.empty()) abort();
        return 0;
    }
    const std::string svg = footprints::footprintSvg(footprint, 20);
    if (svg.rfind("<svg ", 0) != 0 || svg.find("</svg>") != svg.size() - 6 || svg.find("<script") != std::string::npos)
        abort();
    return 0;
}
