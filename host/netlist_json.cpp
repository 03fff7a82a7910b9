#include "netlist_json.h"

#include <string.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "json_problem.h"

namespace host {
namespace {

using nlohmann::json;

// What a value stands for, by where it is in the document. ignored is what
// no record takes: an unknown field's value, or one of the wrong type.
enum class Role { top, components, component, nets, net, nodes, node, ignored };

// What a field's value must be.
enum class Want { components, nets, component, net, nodes, node, text, number, nothing };

struct Field {
    const char* name;
    Want want;
};

const Field kTopFields[] = {{"components", Want::components}, {"nets", Want::nets}};
const Field kComponentFields[] = {
    {"refPrefix", Want::text}, {"refNumber", Want::number}, {"value", Want::text}, {"footprint", Want::text}};
const Field kNetFields[] = {{"name", Want::text}, {"nodes", Want::nodes}};
const Field kNodeFields[] = {{"reference", Want::text}, {"pin", Want::text}};

struct Fields {
    const Field* begin;
    size_t count;
};

Fields fieldsOf(Role role) {
    switch (role) {
    case Role::top: return {kTopFields, 2};
    case Role::component: return {kComponentFields, 4};
    case Role::net: return {kNetFields, 2};
    case Role::node: return {kNodeFields, 2};
    default: return {nullptr, 0};
    }
}

// One object or array being read.
struct Frame {
    Role role;
    bool isArray;
    size_t index = 0;             // of the element being read, in an array
    std::string key;              // of the value being read, in an object
    int field = -1;               // that key's place among the role's fields, or -1
    unsigned given = 0;           // the role's fields given, a bit each
    std::set<std::string> others; // every other key given, in an object
    Component component{};        // being read, in a component
    Node node{};                  // being read, in a node
    const char* netName = nullptr; // in a net
};

// A problem at the JSON pointer `where`.
struct Refusal {
    std::string where;
    std::string what;
};

// A key as the document would spell it, so that no byte of it can break
// the message's one line.
std::string spelled(const std::string& key) { return json(key).dump(); }

// One step of a JSON pointer: '~' and '/' escaped as ~0 and ~1, and a
// control character as JSON writes it, to keep the message on one line.
std::string pointerStep(const std::string& key) {
    std::string step = "/";
    for (const char c : key) {
        if (c == '~' || c == '/') {
            step += c == '~' ? "~0" : "~1";
        } else {
            step += c;
        }
    }
    return oneLine(step);
}

constexpr size_t kTextBlock = size_t(1) << 20;
// A netlist nests five deep; what an unknown field holds may nest further.
constexpr size_t kMaxDepth = 512;

// A copy of text, NUL-ended, that stays where it is.
const char* keepText(OwnedNetList* netList, const std::string& text) {
    const size_t bytes = text.size() + 1;
    if (bytes > netList->freeBytes) {
        const size_t size = bytes > kTextBlock ? bytes : kTextBlock;
        netList->textBlocks.emplace_back(new char[size]);
        netList->freeText = netList->textBlocks.back().get();
        netList->freeBytes = size;
    }
    char* kept = netList->freeText;
    memcpy(kept, text.c_str(), bytes);
    netList->freeText += bytes;
    netList->freeBytes -= bytes;
    return kept;
}

// Follows the parser through the document, one event at a time, and puts
// each record in place as it ends. The first problem of the records'
// shape is kept and the rest of the document only parsed, so that text
// that is not JSON, or a key given twice, still comes first.
class Reader : public nlohmann::json_sax<json> {
public:
    Reader(const std::string& text, OwnedNetList* netList, TextConversion convert, std::vector<std::string>* lossy)
        : text_(text), netList_(netList), convert_(convert), lossy_(lossy) {}

    // After the parse: the message, or empty when the records are whole.
    std::string problem(bool parsed) const {
        if (!parsed || !stopped_.empty()) return stopped_.empty() ? "malformed JSON" : stopped_;
        return refusal_.what.empty() ? "" : named(refusal_.where) + ": " + refusal_.what;
    }

    // Each net's nodes, where they ended up once all are read.
    void placeNodes() {
        for (size_t i = 0; i < netList_->nets.size(); ++i) netList_->nets[i].nodes = netList_->nodes.data() + firstNodes_[i];
    }

    bool null() override { return scalar("null", nullptr); }
    bool boolean(bool) override { return scalar("boolean", nullptr); }
    bool number_integer(number_integer_t value) override { return number(value >= 0, static_cast<uint64_t>(value), value); }
    bool number_unsigned(number_unsigned_t value) override { return number(true, value, 0); }
    bool number_float(number_float_t, const string_t&) override { return scalar("a fractional number", nullptr); }
    bool string(string_t& value) override { return scalar("string", &value); }
    bool binary(binary_t&) override { return scalar("binary", nullptr); }
    bool start_object(std::size_t) override { return start(false, "object"); }
    bool start_array(std::size_t) override { return start(true, "array"); }
    bool key(string_t& key) override;
    bool end_object() override;
    bool end_array() override;
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) override {
        stopped_ = jsonProblem(text_, byte, error).text();
        return false;
    }

private:
    const std::string& text_;
    OwnedNetList* netList_;
    TextConversion convert_;
    std::vector<std::string>* lossy_;
    std::vector<Frame> frames_;
    std::vector<size_t> firstNodes_; // each net's first node in nodes
    Refusal refusal_;     // the first problem of the records' shape
    std::string stopped_; // what ended the parse

    static std::string named(const std::string& where) { return where.empty() ? "top level" : where; }

    bool building() const { return refusal_.what.empty(); }

    void refuse(const std::string& where, const std::string& what) {
        if (building()) refusal_ = Refusal{where, what};
    }

    // The JSON pointer of the innermost object or array.
    std::string pointer() const {
        std::string at;
        for (size_t i = 0; i + 1 < frames_.size(); ++i)
            at += frames_[i].isArray ? "/" + std::to_string(frames_[i].index) : pointerStep(frames_[i].key);
        return at;
    }

    // The JSON pointer of the value being read.
    std::string valuePointer() const {
        if (frames_.empty()) return "";
        const Frame& parent = frames_.back();
        return pointer() + (parent.isArray ? "/" + std::to_string(parent.index) : "/" + parent.key);
    }

    Want wanted() const;
    bool scalar(const char* kind, const std::string* text);
    bool number(bool nonNegative, uint64_t magnitude, int64_t value);
    bool start(bool isArray, const char* kind);
    void take(const std::string* text);
    void valueDone();
    void finish(Frame& frame);
};

// What the value being read must be, by its place; `nothing` where no
// record takes it.
Want Reader::wanted() const {
    if (frames_.empty()) return Want::nothing; // the top level, handled by start
    const Frame& parent = frames_.back();
    switch (parent.role) {
    case Role::components: return Want::component;
    case Role::nets: return Want::net;
    case Role::nodes: return Want::node;
    case Role::ignored: return Want::nothing;
    default: break;
    }
    return parent.field < 0 ? Want::nothing : fieldsOf(parent.role).begin[parent.field].want;
}

bool Reader::key(string_t& key) {
    Frame& object = frames_.back();
    const Fields fields = fieldsOf(object.role);
    object.field = -1;
    for (size_t i = 0; i < fields.count; ++i)
        if (key == fields.begin[i].name) object.field = static_cast<int>(i);
    const bool repeated = object.field >= 0 ? (object.given & 1u << object.field) != 0 : !object.others.insert(key).second;
    if (repeated) {
        stopped_ = named(pointer()) + ": field " + spelled(key) + " given twice";
        return false;
    }
    if (object.field >= 0) object.given |= 1u << object.field;
    if (object.field < 0 && object.role != Role::ignored) refuse(pointer(), "unknown field " + spelled(key));
    object.key = key;
    return true;
}

bool Reader::scalar(const char* kind, const std::string* text) {
    const Want want = wanted();
    if (frames_.empty()) {
        refuse("", std::string("expected an object, got ") + kind);
    } else if (want == Want::text && (text != nullptr || strcmp(kind, "null") == 0)) {
        if (text != nullptr && text->find('\0') != std::string::npos) {
            refuse(valuePointer(), "text holds a NUL character");
        } else if (building()) {
            take(text);
        }
    } else if (want == Want::text) {
        refuse(valuePointer(), std::string("expected a text or null, got ") + kind);
    } else if (want == Want::number) {
        refuse(valuePointer(), std::string("expected a whole number, got ") + kind);
    } else if (want == Want::components || want == Want::nets || want == Want::nodes) {
        refuse(valuePointer(), std::string("expected an array, got ") + kind);
    } else if (want != Want::nothing) {
        refuse(valuePointer(), std::string("expected an object, got ") + kind);
    }
    valueDone();
    return true;
}

bool Reader::number(bool nonNegative, uint64_t magnitude, int64_t value) {
    if (wanted() != Want::number) return scalar("a number", nullptr);
    const int64_t least = std::numeric_limits<int32_t>::min(), most = std::numeric_limits<int32_t>::max();
    const bool fits = nonNegative ? magnitude <= static_cast<uint64_t>(most) : value >= least;
    if (!fits) {
        const std::string digits = nonNegative ? std::to_string(magnitude) : std::to_string(value);
        refuse(valuePointer(), "number " + digits + " is outside the 32-bit range -2147483648 to 2147483647");
    } else if (building()) {
        frames_.back().component.refNumber = static_cast<int32_t>(nonNegative ? static_cast<int64_t>(magnitude) : value);
    }
    valueDone();
    return true;
}

bool Reader::start(bool isArray, const char* kind) {
    // The parser takes any depth; each level read costs a frame here.
    if (frames_.size() >= kMaxDepth) {
        stopped_ = "top level: objects and arrays nested more than " + std::to_string(kMaxDepth) + " deep";
        return false;
    }
    const Want want = wanted();
    Role role = Role::ignored;
    if (frames_.empty()) {
        if (!isArray) role = Role::top;
        else refuse("", std::string("expected an object, got ") + kind);
    } else if (want == Want::components || want == Want::nets || want == Want::nodes) {
        if (isArray) role = want == Want::components ? Role::components : want == Want::nets ? Role::nets : Role::nodes;
        else refuse(valuePointer(), std::string("expected an array, got ") + kind);
    } else if (want == Want::component || want == Want::net || want == Want::node) {
        if (!isArray) role = want == Want::component ? Role::component : want == Want::net ? Role::net : Role::node;
        else refuse(valuePointer(), std::string("expected an object, got ") + kind);
    } else if (want == Want::text) {
        refuse(valuePointer(), std::string("expected a text or null, got ") + kind);
    } else if (want == Want::number) {
        refuse(valuePointer(), std::string("expected a whole number, got ") + kind);
    }
    Frame frame;
    frame.role = role;
    frame.isArray = isArray;
    if (role == Role::net) firstNodes_.push_back(netList_->nodes.size());
    frames_.push_back(std::move(frame));
    return true;
}

// A text, or null, into the field being read, as the host holds it.
void Reader::take(const std::string* text) {
    Frame& object = frames_.back();
    const char* kept = nullptr;
    if (text != nullptr && convert_ != nullptr) {
        std::string bytes;
        if (!convert_(*text, &bytes) && lossy_ != nullptr) lossy_->push_back(valuePointer());
        kept = keepText(netList_, bytes);
    } else if (text != nullptr) {
        kept = keepText(netList_, *text);
    }
    const std::string name = fieldsOf(object.role).begin[object.field].name;
    if (object.role == Role::component) {
        if (name == "refPrefix") object.component.refPrefix = kept;
        else if (name == "value") object.component.value = kept;
        else object.component.footprint = kept;
    } else if (object.role == Role::net) {
        object.netName = kept;
    } else if (name == "reference") {
        object.node.reference = kept;
    } else {
        object.node.pin = kept;
    }
}

// A value ends; an array's records are counted in 32 bits.
void Reader::valueDone() {
    if (frames_.empty() || !frames_.back().isArray) return;
    Frame& array = frames_.back();
    if (++array.index > static_cast<size_t>(std::numeric_limits<int32_t>::max()) && array.role != Role::ignored)
        refuse(pointer(), "more entries than a 32-bit count holds");
}

// An object ends: each field it lacks is refused, in the order of the
// records, and a whole record is put in its place.
void Reader::finish(Frame& frame) {
    const Fields fields = fieldsOf(frame.role);
    for (size_t i = 0; i < fields.count; ++i)
        if ((frame.given & 1u << i) == 0)
            refuse(pointer(), std::string("missing field \"") + fields.begin[i].name + "\"");
    if (!building()) return;
    OwnedNetList* netList = netList_;
    switch (frame.role) {
    case Role::component: netList->components.push_back(frame.component); break;
    case Role::node: netList->nodes.push_back(frame.node); break;
    case Role::net: {
        // The nodes have their place in memory once all are read (placeNodes).
        const size_t count = netList->nodes.size() - firstNodes_[netList->nets.size()];
        netList->nets.push_back(Net{frame.netName, static_cast<int32_t>(count), nullptr});
        break;
    }
    default: break;
    }
}

bool Reader::end_object() {
    finish(frames_.back());
    frames_.pop_back();
    valueDone();
    return true;
}

bool Reader::end_array() {
    frames_.pop_back();
    valueDone();
    return true;
}

} // namespace

bool readNetList(const std::string& text, OwnedNetList* netList, std::string* error, TextConversion convert,
                 std::vector<std::string>* lossy) {
    Reader reader(text, netList, convert, lossy);
    const bool parsed = json::sax_parse(text, &reader);
    *error = reader.problem(parsed);
    if (!error->empty()) return false;
    reader.placeNodes();
    netList->records = NetList{static_cast<int32_t>(netList->components.size()), netList->components.data(),
                               static_cast<int32_t>(netList->nets.size()), netList->nets.data()};
    return true;
}

} // namespace host
