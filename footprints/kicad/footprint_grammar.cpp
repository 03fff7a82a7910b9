#include "kicad/footprint_grammar.h"

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <map>

namespace footprints {

// One list as KiCad's footprint reader takes it.
struct GrammarRule {
    struct Value {
        enum class Kind { any, text, number, numeral, word, numberOrWord };
        Kind kind = Kind::any;
        std::vector<std::string> words;
        char repeat = '1'; // '1' once, '?' at most once, '*' any number, '+' at least once
    };
    struct Child {
        std::string head;
        bool required = false;
        bool once = false;
        bool unchecked = false; // its contents are taken as they are
        bool flat = false;      // a '(' in it is a value, its first ')' its end
        size_t exactly = 0;     // how many times it must be there, when it counts
        int bit = -1;           // in Frame::seen, for a required or once child
        const GrammarRule* rule = nullptr; // its own, set once for every checked child
    };
    std::string head;
    std::vector<Value> values;      // before its first list
    std::vector<std::string> loose; // words it takes anywhere after its values
    std::vector<Child> children;
    bool needsList = false; // holds at least one list
    unsigned required = 0;  // the bits of its required children
};

namespace {

// The lists of a footprint file, one a line: "context: values | lists".
// A context is a head, or "parent>head" where a list reads otherwise in
// that parent. Values: a (any text), n (a number), =w1/w2 (one of these
// words), n=w (a number or one of the words), @w (the word anywhere after
// the values; @* any value, so a list follows it); suffixed ? (optional), * (any number), + (one or more).
// Lists: a head, suffixed ! (must be there), 1 (at most once) or #N
// (exactly N times), prefixed
// ~ (its contents not looked into) or ^ (a '(' in it is a value, and its
// first ')' ends it, as KiCad reads a pad's layers); a leading + says the list must hold
// at least one list. Every head a list names has a line of its own, and
// every line is reached from footprint: the tests hold the table to that.
const char kGrammar[] = R"(
footprint: a =locked/placed* | version generator generator_version layer tedit tstamp uuid at descr tags property path sheetname sheetfile autoplace_cost90 autoplace_cost180 solder_mask_margin solder_paste_margin solder_paste_ratio solder_paste_margin_ratio clearance zone_connect thermal_width thermal_gap attr fp_text fp_text_box fp_line fp_rect fp_circle fp_arc fp_poly fp_curve pad model ~zone group ~dimension embedded_fonts ~embedded_files locked placed net_tie_pad_groups private_layers duplicate_pad_numbers_are_jumpers ~jumper_pad_groups point ~component_classes ~table
version: i
generator: s
generator_version: a
layer: a
fp_text>layer: a =knockout?
property>layer: a =knockout?
fp_text_box>layer: a =knockout?
tedit: a
tstamp: a
uuid: a
at: n n n?
descr: a
tags: a
footprint>property: s s @hide | at layer hide unlocked uuid tstamp effects locked ~render_cache
path: a
sheetname: a
sheetfile: a
autoplace_cost90: n
autoplace_cost180: n
solder_mask_margin: n
solder_paste_margin: n
solder_paste_ratio: n
solder_paste_margin_ratio: n
clearance: n
zone_connect: n
thermal_width: n
thermal_gap: n
attr: =smd/through_hole/virtual/board_only/exclude_from_pos_files/exclude_from_bom/allow_missing_courtyard/allow_soldermask_bridges/dnp*
fp_text: =reference/value/user a @hide | at! layer hide unlocked uuid tstamp effects locked ~render_cache
fp_text>at: n n n? =unlocked?
property>at: n n n? =unlocked?
fp_text_box: a @locked | start end pts angle layer uuid tstamp effects border margins stroke knockout locked ~render_cache
fp_line: | start!1 end!1 layer width stroke fill tstamp uuid locked angle net solder_mask_margin
fp_rect: | start!1 end!1 layer width stroke fill tstamp uuid locked angle radius net solder_mask_margin
fp_circle: | center!1 end!1 layer width stroke fill tstamp uuid locked net solder_mask_margin
fp_arc: | start!1 mid1 end!1 angle layer width stroke tstamp uuid locked net solder_mask_margin
fp_poly: | pts!1 layer width stroke fill tstamp uuid locked net solder_mask_margin
fp_curve: | pts!1 layer width stroke tstamp uuid locked net solder_mask_margin
start: n n
end: n n
center: n n
mid: n n
angle: n
radius: n
width: n
pts: @* | xy arc
xy: n n
pts>arc: | start! mid! end!
fp_curve>pts: | xy#4
gr_curve>pts: | xy#4
stroke: | width type color
stroke>type: =solid/dash/dot/dash_dot/dash_dot_dot/default
color: n n n n
fill: =yes/no/solid/none/hatch/reverse_hatch/cross_hatch*
net: n a?
pad>net: n? a
locked: =yes/no?
placed: =yes/no?
hide: =yes/no?
unlocked: =yes/no
fp_text>locked: =yes/no
knockout: =yes/no
border: =yes/no
margins: n n n n
effects: @hide | font justify hide
font: @bold @italic | size thickness bold italic face line_spacing
font>size: n n
thickness: n
bold: =yes/no?
italic: =yes/no?
face: a
line_spacing: n
justify: =left/right/top/bottom/mirror*
pad: a =thru_hole/smd/connect/np_thru_hole =circle/rect/oval/trapezoid/roundrect/custom =locked? | at size drill ^layers property remove_unused_layers keep_end_layers roundrect_rratio chamfer_ratio chamfer rect_delta die_length solder_mask_margin solder_paste_margin solder_paste_margin_ratio clearance zone_connect thermal_width thermal_gap thermal_bridge_width thermal_bridge_angle net pinfunction pintype tstamp uuid locked ~zone_layer_connections ~teardrops ~padstack ~tenting ~backdrill options primitives
pad>size: n n
drill: n=oval* | offset
offset: n n
layers: a*
pad>property: a*
remove_unused_layers: =yes/no?
keep_end_layers: =yes/no?
roundrect_rratio: n
chamfer_ratio: n
chamfer: =top_left/top_right/bottom_left/bottom_right*
rect_delta: n n
die_length: n
thermal_bridge_width: n
thermal_bridge_angle: n
pinfunction: a
pintype: a
options: | clearance anchor
options>clearance: =outline/convexhull
options>anchor: =rect/circle
primitives: | gr_line gr_rect gr_circle gr_arc gr_poly gr_curve gr_bbox gr_vector
gr_line: | start! end! width stroke fill
gr_rect: | start! end! width stroke fill
gr_circle: | center! end! width stroke fill
gr_arc: | start!1 mid1 end!1 angle width stroke fill
gr_poly: | pts!1 width stroke fill
gr_curve: | pts!1 width stroke fill
gr_bbox: | start! end!
gr_vector: | start! end!
model: a @hide | at offset scale rotate hide opacity
model>at: | xyz!1
model>offset: | xyz!1
scale: | xyz!1
rotate: | xyz!1
xyz: n n n
opacity: n
group: s? =locked? | +uuid id members locked lib_id
group>locked: =yes/no
id: a
members: a*
lib_id: a
point: | at size layer uuid
point>at: n n
point>size: n
embedded_fonts: =yes/no
net_tie_pad_groups: a*
private_layers: s*
duplicate_pad_numbers_are_jumpers: =yes/no
)";

// The version of the file from which arcs are written with their middle.
constexpr long kArcsByMiddle = 20210926;
// The version KiCad 10.0.7 writes.
constexpr long kNewestVersion = 20260206;

GrammarRule::Value valueOf(std::string written) {
    GrammarRule::Value value;
    const char last = written.back();
    if (last == '?' || last == '*' || last == '+') {
        value.repeat = last;
        written.pop_back();
    }
    const size_t equals = written.find('=');
    if (equals != std::string::npos) {
        value.kind = equals == 0 ? GrammarRule::Value::Kind::word : GrammarRule::Value::Kind::numberOrWord;
        for (size_t at = equals + 1; at <= written.size();) {
            const size_t slash = std::min(written.find('/', at), written.size());
            value.words.push_back(written.substr(at, slash - at));
            at = slash + 1;
        }
    } else if (written == "n") {
        value.kind = GrammarRule::Value::Kind::number;
    } else if (written == "i") {
        value.kind = GrammarRule::Value::Kind::numeral;
    } else if (written == "s") {
        value.kind = GrammarRule::Value::Kind::text;
    }
    return value;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

GrammarRule ruleOf(const std::string& line) {
    GrammarRule rule;
    const size_t colon = line.find(':'), bar = line.find('|');
    const std::string context = line.substr(0, colon);
    rule.head = context.substr(context.find('>') == std::string::npos ? 0 : context.find('>') + 1);
    const std::string values = line.substr(colon + 1, bar == std::string::npos ? std::string::npos : bar - colon - 1);
    for (const std::string& written : wordsOf(values)) {
        if (written[0] == '@') rule.loose.push_back(written.substr(1));
        else rule.values.push_back(valueOf(written));
    }
    if (bar == std::string::npos) return rule;
    int bits = 0;
    for (std::string head : wordsOf(line.substr(bar + 1))) {
        GrammarRule::Child child;
        if (head[0] == '+') rule.needsList = true, head.erase(0, 1);
        if (head[0] == '~') child.unchecked = true, head.erase(0, 1);
        if (head[0] == '^') child.flat = true, head.erase(0, 1);
        const size_t hash = head.find('#');
        if (hash != std::string::npos) {
            child.exactly = static_cast<size_t>(atoi(head.c_str() + hash + 1));
            head.erase(hash);
        }
        while (head.back() == '!' || head.back() == '1') {
            (head.back() == '!' ? child.required : child.once) = true;
            head.pop_back();
        }
        // An arc's angle and middle are counted, for the rule of its version.
        if (child.required || child.once || head == "angle" || head == "mid") child.bit = bits++;
        if (child.required) rule.required |= 1u << child.bit;
        child.head = head;
        rule.children.push_back(child);
    }
    return rule;
}

// The rules by context, each checked child pointed at its rule once, so
// that reading a file looks nothing up by name: a child with no line of
// its own gets an empty rule, which takes no value and no list, and is
// named among the gaps. module is footprint under its older name, with
// the very same children.
struct Grammar {
    std::map<std::string, GrammarRule> rules; // by context
    std::vector<std::string> gaps;            // children that have no line
    const GrammarRule* footprint = nullptr;
    const GrammarRule* module = nullptr;

    Grammar() {
        const std::string text = kGrammar;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            if (!line.empty()) rules[line.substr(0, line.find(':'))] = ruleOf(line);
            at = end + 1;
        }
        std::vector<GrammarRule*> lined;
        for (auto& each : rules) lined.push_back(&each.second);
        for (GrammarRule* rule : lined)
            for (GrammarRule::Child& child : rule->children)
                if (!child.unchecked) child.rule = &ruleFor(rule->head, child.head);
        GrammarRule older = rules.at("footprint");
        older.head = "module";
        footprint = &rules.at("footprint");
        module = &(rules["module"] = older);
    }

    GrammarRule& ruleFor(const std::string& parent, const std::string& head) {
        const std::string own = parent + ">" + head;
        auto at = rules.find(own);
        if (at == rules.end()) at = rules.find(head);
        if (at != rules.end()) return at->second;
        gaps.push_back(parent + " holds " + head + ", which has no rule");
        GrammarRule& empty = rules[own];
        empty.head = head;
        return empty;
    }
};

const Grammar& grammar() {
    static const Grammar kRules;
    return kRules;
}

const GrammarRule::Child* childOf(const GrammarRule& rule, const std::string& head) {
    for (const GrammarRule::Child& child : rule.children)
        if (child.head == head) return &child;
    return nullptr;
}

bool isWord(const Token& token, const std::vector<std::string>& words) {
    if (token.quoted) return false;
    for (const std::string& word : words)
        if (token.text == word) return true;
    return false;
}

// Whether KiCad's lexer reads the text as a number, in range or not.
bool looksNumeric(const std::string& text) {
    size_t at = text[0] == '-' ? 1 : 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponent = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == exponent) return false;
    }
    return at == text.size();
}

bool matches(const GrammarRule::Value& value, const Token& token) {
    switch (value.kind) {
    case GrammarRule::Value::Kind::any:
        return true;
    case GrammarRule::Value::Kind::text:
        return token.quoted || !looksNumeric(token.text);
    case GrammarRule::Value::Kind::number:
        return isKicadNumber(token);
    case GrammarRule::Value::Kind::numeral:
        return !token.quoted && looksNumeric(token.text[0] == '+' ? token.text.substr(1) : token.text);
    case GrammarRule::Value::Kind::word:
        return isWord(token, value.words);
    case GrammarRule::Value::Kind::numberOrWord:
        return isKicadNumber(token) || isWord(token, value.words);
    }
    return false;
}

bool satisfied(const GrammarRule::Value& value, size_t repeats) {
    return value.repeat == '?' || value.repeat == '*' || repeats > 0;
}

std::string listName(const std::string& head) { return "(" + head + " ...)"; }

} // namespace

bool isKicadNumber(const Token& token) {
    const std::string& text = token.text;
    if (token.quoted || !looksNumeric(text)) return false;
    // KiCad refuses what a double cannot hold, too large or too small.
    errno = 0;
    const double value = strtod(text.c_str(), nullptr);
    return errno != ERANGE && isfinite(value);
}

std::vector<std::string> grammarGaps() {
    std::vector<std::string> gaps = grammar().gaps;
    std::map<const GrammarRule*, bool> reached;
    for (const auto& rule : grammar().rules) reached[&rule.second] = false;
    std::vector<const GrammarRule*> open = {grammar().footprint, grammar().module};
    reached[grammar().footprint] = reached[grammar().module] = true;
    while (!open.empty()) {
        const GrammarRule* rule = open.back();
        open.pop_back();
        for (const GrammarRule::Child& child : rule->children) {
            if (child.unchecked || reached[child.rule]) continue;
            reached[child.rule] = true;
            open.push_back(child.rule);
        }
    }
    for (const auto& rule : grammar().rules)
        if (!reached[&rule.second]) gaps.push_back(rule.first + " is reached from no list");
    return gaps;
}

bool FootprintGrammar::refuse(Problem* problem, int line, const std::string& why) {
    failed_ = true;
    return fail(problem, line, why);
}

bool FootprintGrammar::take(const Token& token, Problem* problem) {
    if (failed_) return fail(problem, token.line, "read past a problem");
    tookValue_ = token.kind == Token::Kind::open && !frames_.empty() && frames_.back().flat;
    if (tookValue_) return true;
    if (token.kind == Token::Kind::open) {
        if (!frames_.empty()) {
            Frame& parent = frames_.back();
            ++parent.items;
            if (!parent.unchecked && parent.items == 1)
                return refuse(problem, token.line,
                              frames_.size() == 1 ? "not a footprint: no (footprint ...)" : "a list where a list's name belongs");
            if (!parent.unchecked && !valuesDone(&parent, token, problem)) return false;
            parent.lists = true;
            parent.dangling = false;
        }
        Frame frame;
        frame.unchecked = !frames_.empty() && frames_.back().unchecked;
        frame.line = token.line;
        frames_.push_back(frame);
        return true;
    }
    if (frames_.empty()) return refuse(problem, token.line, "not a footprint: no (footprint ...)");
    if (token.kind == Token::Kind::close) return close(token, problem);
    if (token.kind != Token::Kind::atom) return true;
    Frame& frame = frames_.back();
    ++frame.items;
    if (frame.unchecked && frame.items > 1) return true;
    return frame.items == 1 ? head(token, problem) : value(token, problem);
}

bool FootprintGrammar::head(const Token& token, Problem* problem) {
    Frame& frame = frames_.back();
    if (frames_.size() == 1) {
        if (token.quoted || (token.text != "footprint" && token.text != "module"))
            return refuse(problem, token.line, "not a footprint: no (footprint ...)");
        frame.rule = token.text == "module" ? grammar().module : grammar().footprint;
        return true;
    }
    const Frame& parent = frames_[frames_.size() - 2];
    if (parent.unchecked) return true;
    const GrammarRule::Child* child = token.quoted ? nullptr : childOf(*parent.rule, token.text);
    if (child == nullptr)
        return refuse(problem, token.line,
                      listName(token.text) + " in a " + listName(parent.rule->head) +
                          ", which is no list KiCad 10.0.7 reads there: KiCad reads no footprint from this file");
    Frame& parentFrame = frames_[frames_.size() - 2];
    parentFrame.counted += child->exactly > 0;
    if (child->bit >= 0) {
        const unsigned bit = 1u << child->bit;
        if (child->once && (parentFrame.seen & bit) != 0)
            return refuse(problem, token.line,
                          "a second " + listName(token.text) + " in a " + listName(parent.rule->head) +
                              ", which KiCad 10.0.7 does not read");
        parentFrame.seen |= bit;
    }
    frame.unchecked = child->unchecked;
    frame.flat = child->flat;
    frame.rule = child->rule;
    if (frames_.size() == 2 && token.text == "generator_version") newerGenerator_ = true;
    return true;
}

bool FootprintGrammar::value(const Token& token, Problem* problem) {
    Frame& frame = frames_.back();
    const GrammarRule& rule = *frame.rule;
    // KiCad keeps the version in 32 bits: what does not fit wraps.
    if (frames_.size() == 2 && rule.head == "version")
        version_ = static_cast<int32_t>(static_cast<uint32_t>(strtoll(token.text.c_str(), nullptr, 10)));
    if (!frame.lists) {
        while (frame.atom < rule.values.size()) {
            const GrammarRule::Value& expected = rule.values[frame.atom];
            if (matches(expected, token)) {
                ++frame.repeats;
                if (expected.repeat == '1' || expected.repeat == '?') ++frame.atom, frame.repeats = 0;
                return true;
            }
            if (!satisfied(expected, frame.repeats)) break;
            ++frame.atom;
            frame.repeats = 0;
        }
    }
    for (const std::string& word : rule.loose) {
        // KiCad takes such a value only when a list follows it.
        if (word == "*") return frame.dangling = true;
        if (!token.quoted && token.text == word) return true;
    }
    const bool number = !rule.values.empty() && frame.atom < rule.values.size() &&
                        rule.values[frame.atom].kind == GrammarRule::Value::Kind::number;
    return refuse(problem, token.line,
                  std::string(token.quoted ? "\"" : "'") + token.text + (token.quoted ? "\"" : "'") + " in a " +
                      listName(rule.head) + (number ? ", where KiCad 10.0.7 reads a number and this is none"
                                                    : ", where KiCad 10.0.7 reads no such value") +
                      ": KiCad reads no footprint from this file");
}

// The values a list must hold, once its first list or its end comes.
bool FootprintGrammar::valuesDone(Frame* frame, const Token& token, Problem* problem) {
    if (frame->lists || frame->rule == nullptr) return true;
    const GrammarRule& rule = *frame->rule;
    for (size_t at = frame->atom; at < rule.values.size(); ++at)
        if (!satisfied(rule.values[at], at == frame->atom ? frame->repeats : 0))
            return refuse(problem, token.line,
                          listName(rule.head) + " without all of its values, which KiCad 10.0.7 does not read: "
                                                "KiCad reads no footprint from this file");
    return true;
}

bool FootprintGrammar::close(const Token& token, Problem* problem) {
    Frame& frame = frames_.back();
    if (!frame.unchecked) {
        if (frame.items == 0) return refuse(problem, token.line, "an empty list, which KiCad 10.0.7 does not read");
        const GrammarRule& rule = *frame.rule;
        if (!valuesDone(&frame, token, problem)) return false;
        if (frame.dangling)
            return refuse(problem, token.line,
                          "a value last in a " + listName(rule.head) + ", where KiCad 10.0.7 reads a list: KiCad reads no "
                          "footprint from this file");
        if (rule.needsList && !frame.lists)
            return refuse(problem, token.line, listName(rule.head) + " without a list in it, which KiCad 10.0.7 does not read");
        if ((rule.head == "fp_arc" || rule.head == "gr_arc") && !arcDone(frame, token, problem)) return false;
        for (const GrammarRule::Child& child : rule.children)
            if (child.exactly > 0 && frame.counted != child.exactly)
                return refuse(problem, token.line,
                              listName(rule.head) + " of " + std::to_string(frame.counted) + " " + listName(child.head) +
                                  ", where KiCad 10.0.7 reads " + std::to_string(child.exactly) +
                                  ": KiCad reads no footprint from this file");
        if ((frame.seen & rule.required) != rule.required)
            for (const GrammarRule::Child& child : rule.children)
                if (child.required && (frame.seen & 1u << child.bit) == 0)
                    return refuse(problem, token.line,
                                  listName(rule.head) + " without its " + listName(child.head) +
                                      ", which KiCad 10.0.7 does not read: KiCad reads no footprint from this file");
    }
    frames_.pop_back();
    if (!frames_.empty()) return true;
    if (newerGenerator_ && version_ > kNewestVersion)
        return refuse(problem, token.line,
                      "a file of version " + std::to_string(version_) +
                          ", newer than KiCad 10.0.7's, by a newer KiCad (it has a generator_version): KiCad 10.0.7 "
                          "reads no footprint from it");
    complete_ = true;
    return true;
}

// An arc is written by its middle from one version on, by its angle before.
bool FootprintGrammar::arcDone(const Frame& frame, const Token& token, Problem* problem) {
    const bool byMiddle = version_ >= kArcsByMiddle;
    const char* wanted = byMiddle ? "mid" : "angle";
    const char* other = byMiddle ? "angle" : "mid";
    const GrammarRule& rule = *frame.rule;
    if ((frame.seen & 1u << childOf(rule, wanted)->bit) != 0 && (frame.seen & 1u << childOf(rule, other)->bit) == 0)
        return true;
    return refuse(problem, token.line,
                  listName(rule.head) + " not written with " + listName(wanted) + ", as a file of " +
                      (version_ == 0 ? std::string("no version") : "version " + std::to_string(version_)) +
                      " writes an arc: KiCad 10.0.7 reads no footprint from this file");
}

} // namespace footprints
