#include "utf.h"

#include <stdint.h>

namespace host {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The code point at text[i] into *codePoint, advancing i past it. Anything
// that is not well-formed UTF-8 (overlong, a surrogate, past U+10FFFF)
// gives false, kReplacement and a step of one byte.
bool decodeUtf8(const std::string& text, size_t& i, uint32_t* codePoint) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    *codePoint = kReplacement;
    if (lead < 0x80) return *codePoint = lead, true;
    int extra;
    uint32_t value, minimum;
    if ((lead & 0xE0) == 0xC0) extra = 1, value = lead & 0x1Fu, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, value = lead & 0x0Fu, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, value = lead & 0x07u, minimum = 0x10000;
    else return false;
    size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) return false;
        value = (value << 6) | (static_cast<unsigned char>(text[j]) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i = j;
    *codePoint = value;
    return true;
}

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

bool isValidUtf8(const std::string& text) {
    uint32_t codePoint;
    for (size_t i = 0; i < text.size();)
        if (!decodeUtf8(text, i, &codePoint)) return false;
    return true;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t codePoint;
        decodeUtf8(text, i, &codePoint);
        if (codePoint < 0x10000) {
            out += static_cast<char16_t>(codePoint);
        } else {
            out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t codePoint = text[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[++i] - 0xDC00u);
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = kReplacement;
        }
        appendUtf8(out, codePoint);
    }
    return out;
}

} // namespace host
