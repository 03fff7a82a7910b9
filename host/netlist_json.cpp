#include "netlist_json.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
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

// A key as the document would spell it, so that no byte of it can break
// the message's one line.
std::string quoted(const std::string& key) { return json(key).dump(); }

// One step of a JSON pointer: '~' and '/' escaped as ~0 and ~1, and a
// control character as JSON writes it, to keep the message on one line.
std::string pointerStep(const std::string& key) {
    std::string step = "/";
    for (const char c : key) {
        if (c == '~' || c == '/') {
            step += c == '~' ? "~0" : "~1";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            const std::string escaped = quoted(std::string(1, c));
            step += escaped.substr(1, escaped.size() - 2);
        } else {
            step += c;
        }
    }
    return step;
}

// Follows the parser through the document and refuses an object that gives
// a key twice. nlohmann/json would keep the last value without a word, and
// the plug-in would write a board the user did not mean.
class RepeatedKeys {
public:
    bool operator()(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start: levels_.emplace_back(false); break;
        case json::parse_event_t::array_start: levels_.emplace_back(true); break;
        case json::parse_event_t::key: takeKey(parsed.get_ref<const std::string&>()); break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            levels_.pop_back();
            valueDone();
            break;
        case json::parse_event_t::value: valueDone(); break;
        }
        return true;
    }

private:
    struct Level {
        explicit Level(bool array) : isArray(array) {}
        bool isArray;
        size_t index = 0;           // of the element being read, in an array
        std::string key;            // of the value being read, in an object
        std::set<std::string> keys; // every key given so far, in an object
    };
    std::vector<Level> levels_;

    void takeKey(const std::string& key) {
        Level& object = levels_.back();
        if (!object.keys.insert(key).second) fail(pointer(), "field " + quoted(key) + " given twice");
        object.key = key;
    }

    void valueDone() {
        if (!levels_.empty() && levels_.back().isArray) ++levels_.back().index;
    }

    // The JSON pointer of the innermost object or array being read.
    std::string pointer() const {
        std::string at;
        for (size_t i = 0; i + 1 < levels_.size(); ++i)
            at += levels_[i].isArray ? "/" + std::to_string(levels_[i].index) : pointerStep(levels_[i].key);
        return at;
    }
};

json parseRefusingRepeatedKeys(const std::string& text) {
    RepeatedKeys repeated;
    return json::parse(text, [&repeated](int, json::parse_event_t event, json& parsed) {
        return repeated(event, parsed);
    });
}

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
        if (!known) fail(where, "unknown field " + quoted(item.key()));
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
    try {
        readDocument(parseRefusingRepeatedKeys(text), Reading{netList, convert, lossy});
    } catch (const json::parse_error& e) {
        const std::string what = e.what();
        const size_t detail = what.find("syntax error");
        *error = lineAndColumn(text, e.byte) + ": malformed JSON: " +
                 (detail != std::string::npos ? what.substr(detail) : what);
        return false;
    } catch (const InputError& e) {
        *error = (e.where.empty() ? std::string("top level") : e.where) + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace host
