#include "netlist_json.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace host {
namespace {

using nlohmann::json;

// A problem with the document, at the JSON pointer `where`.
struct InputError : std::runtime_error {
    std::string where;
    InputError(std::string at, const std::string& what) : std::runtime_error(what), where(std::move(at)) {}
};

const char* kindOf(const json& value) {
    if (value.is_number_float()) return "a fractional number";
    if (value.is_number()) return "a number";
    return value.type_name();
}

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw InputError(where, what); }

// Where the records go, and how their texts are kept.
struct Reading {
    OwnedNetList* netList;
    TextConversion convert;
    std::vector<std::string>* lossy;
};

const json& field(const json& object, const std::string& where, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) fail(where, std::string("missing field \"") + name + "\"");
    return *found;
}

void requireObject(const json& value, const std::string& where, std::initializer_list<const char*> fields) {
    if (!value.is_object()) fail(where, std::string("expected an object, got ") + kindOf(value));
    for (const auto& item : value.items()) {
        bool known = false;
        for (const char* name : fields) known = known || item.key() == name;
        if (!known) fail(where, "unknown field \"" + item.key() + "\"");
    }
}

const json& arrayField(const json& object, const std::string& where, const char* name) {
    const json& value = field(object, where, name);
    if (!value.is_array()) fail(where + "/" + name, std::string("expected an array, got ") + kindOf(value));
    if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        fail(where + "/" + name, "more entries than a 32-bit count holds");
    return value;
}

int32_t numberField(const json& object, const std::string& where, const char* name) {
    const json& value = field(object, where, name);
    const std::string at = where + "/" + name;
    if (!value.is_number_integer()) fail(at, std::string("expected a whole number, got ") + kindOf(value));
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) fail(at, "number " + value.dump() + " is outside the 32-bit range -2147483648 to 2147483647");
    return static_cast<int32_t>(value.get<int64_t>());
}

// The text of a field, kept in the netlist; null stays null.
const char* textField(const json& object, const std::string& where, const char* name, const Reading& reading) {
    const json& value = field(object, where, name);
    if (value.is_null()) return nullptr;
    const std::string at = where + "/" + name;
    if (!value.is_string()) fail(at, std::string("expected a text or null, got ") + kindOf(value));
    const std::string& text = value.get_ref<const std::string&>();
    // The plug-in reads texts up to their first NUL; a text holding one would be cut short.
    if (text.find('\0') != std::string::npos) fail(at, "text holds a NUL character");
    std::deque<std::string>& texts = reading.netList->texts;
    if (reading.convert == nullptr) {
        texts.push_back(text);
    } else {
        texts.emplace_back();
        if (!reading.convert(text, &texts.back()) && reading.lossy != nullptr) reading.lossy->push_back(at);
    }
    return texts.back().c_str();
}

Component readComponent(const json& value, const std::string& where, const Reading& reading) {
    requireObject(value, where, {"refPrefix", "refNumber", "value", "footprint"});
    Component component{};
    component.refPrefix = textField(value, where, "refPrefix", reading);
    component.refNumber = numberField(value, where, "refNumber");
    component.value = textField(value, where, "value", reading);
    component.footprint = textField(value, where, "footprint", reading);
    return component;
}

Net readNet(const json& value, const std::string& where, const Reading& reading) {
    requireObject(value, where, {"name", "nodes"});
    Net net{};
    net.name = textField(value, where, "name", reading);
    const json& nodes = arrayField(value, where, "nodes");
    std::vector<Node>& stored = reading.netList->nodes.emplace_back();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string at = where + "/nodes/" + std::to_string(i);
        requireObject(nodes[i], at, {"reference", "pin"});
        stored.push_back(Node{textField(nodes[i], at, "reference", reading), textField(nodes[i], at, "pin", reading)});
    }
    net.nodeCount = static_cast<int32_t>(stored.size());
    net.nodes = stored.data();
    return net;
}

void readDocument(const json& document, const Reading& reading) {
    OwnedNetList* netList = reading.netList;
    requireObject(document, "", {"components", "nets"});
    const json& components = arrayField(document, "", "components");
    for (size_t i = 0; i < components.size(); ++i)
        netList->components.push_back(readComponent(components[i], "/components/" + std::to_string(i), reading));
    const json& nets = arrayField(document, "", "nets");
    for (size_t i = 0; i < nets.size(); ++i)
        netList->nets.push_back(readNet(nets[i], "/nets/" + std::to_string(i), reading));
    netList->records = NetList{static_cast<int32_t>(netList->components.size()), netList->components.data(),
                               static_cast<int32_t>(netList->nets.size()), netList->nets.data()};
}

// "line L, column C" of the byte at offset (counted from 1, as parsers report).
std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

bool readNetList(const std::string& text, OwnedNetList* netList, std::string* error, TextConversion convert,
                 std::vector<std::string>* lossy) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        const std::string what = e.what();
        const size_t detail = what.find("syntax error");
        *error = lineAndColumn(text, e.byte) + ": malformed JSON: " +
                 (detail != std::string::npos ? what.substr(detail) : what);
        return false;
    }
    try {
        readDocument(document, Reading{netList, convert, lossy});
    } catch (const InputError& e) {
        *error = (e.where.empty() ? std::string("top level") : e.where) + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace host
