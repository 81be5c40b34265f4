/*
 * Turns packet records into JSON text and reads request bodies back, both led by the same kind of
 * field list. Writing walks the list and looks the values up by name in two maps. Reading walks it
 * against the parsed document and stops at the first field that does not fit, giving an error text
 * and no packet.
 */
#include "protocol/packets.hpp"

#include <nlohmann/json.hpp>

#include "core/json_read.hpp"

namespace velmora::protocol {

std::string writePacket(const std::vector<FieldSpec>& fields, const std::map<std::string_view, std::string>& texts,
                        const std::map<std::string_view, std::uint64_t>& numbers) {
    // An ordered object keeps the keys as they were inserted; the plain json type would sort them
    // by name and lose the wire order.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const FieldSpec& f : fields) {
        const std::string name(f.name);
        if (f.kind == FieldKind::Unsigned) {
            // at() throws when a name has no value. toJson() fills both maps from the same
            // fields() that give the specs, so the names agree.
            j[name] = numbers.at(f.name);
            continue;
        }
        const std::string& value = texts.at(f.name);
        // Only an optional text is dropped. A required one goes out as "", because parsePacket()
        // refuses a body without its key.
        if (f.optional && value.empty()) continue;
        j[name] = value;
    }
    // A name from the operating system may carry bytes that are not UTF-8; they are replaced rather
    // than failing the request.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const std::string& Packet::get(std::string_view field) const {
    // Static, so that the reference returned for a missing field stays valid after the call.
    static const std::string empty;
    auto it = text.find(field);
    return it == text.end() ? empty : it->second;
}

namespace {

// Whole numbers from 0 to 18446744073709551615 pass. A larger one is parsed as floating point and
// refused, as are 1.0 and -1.
std::optional<std::uint64_t> asUnsigned(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= 0) return static_cast<std::uint64_t>(i);
    }
    return std::nullopt;
}

}  // namespace

ParseResult parsePacket(const std::vector<FieldSpec>& fields, std::string_view body) {
    ParseResult out;
    // The parser also refuses text that is not valid UTF-8 inside strings.
    // Nesting is limited before anything is built: a body a few hundred thousand levels deep would
    // otherwise overflow the stack of the thread that reads it.
    JsonRead<nlohmann::json> read = readJsonChecked(body);
    if (read.tooDeep) {
        out.error = "the body is nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return out;
    }
    nlohmann::json doc = std::move(read.value);
    if (doc.is_discarded()) {
        out.error = "the body is not JSON";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "the body is not a JSON object";
        return out;
    }
    Packet packet;
    for (const FieldSpec& f : fields) {
        auto it = doc.find(std::string(f.name));
        if (it == doc.end()) {
            if (f.optional) continue;
            out.error = "missing field " + std::string(f.name);
            return out;
        }
        if (f.kind == FieldKind::Text) {
            if (!it->is_string()) {
                out.error = "field " + std::string(f.name) + " must be a string";
                return out;
            }
            const auto& s = it->get_ref<const std::string&>();
            // Bytes are counted, not characters: a limit of 128 holds 42 characters of three
            // bytes.
            if (s.size() > f.maxBytes) {
                out.error = "field " + std::string(f.name) + " is too long";
                return out;
            }
            if (s.find('\0') != std::string::npos) {
                out.error = "field " + std::string(f.name) + " holds a NUL character";
                return out;
            }
            packet.text.emplace(std::string(f.name), s);
        } else {
            // There are two number slots: "score0" fills the first and any other name the second,
            // so a further numeric field needs a slot of its own.
            auto v = asUnsigned(*it);
            if (!v) {
                out.error = "field " + std::string(f.name) + " must be a non-negative 64-bit integer";
                return out;
            }
            (f.name == "score0" ? packet.score0 : packet.score1) = *v;
        }
    }
    out.packet = std::move(packet);
    return out;
}

}  // namespace velmora::protocol
