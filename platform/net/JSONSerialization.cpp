#include "platform/net/JSONSerialization.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

using OrderedJSON = nlohmann::ordered_json;

void setJSONError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Strings arrive as UTF-8 that the parser has checked; a lone surrogate escaped in the text
// ("\ud800") is refused by the parser too.
Ref<Object> objectFromJSONValue(const OrderedJSON& value, size_t depth, std::string* error) {
    switch (value.type()) {
        case OrderedJSON::value_t::null: return Ref<Object>(Null::null());
        case OrderedJSON::value_t::boolean: return Number::withBool(value.get<bool>());
        case OrderedJSON::value_t::number_integer: return Number::withInt(value.get<int64_t>());
        case OrderedJSON::value_t::number_unsigned: {
            const uint64_t number = value.get<uint64_t>();
            if (number <= uint64_t(std::numeric_limits<int64_t>::max())) return Number::withInt(int64_t(number));
            return Number::withDouble(double(number));
        }
        case OrderedJSON::value_t::number_float: return Number::withDouble(value.get<double>());
        case OrderedJSON::value_t::string: return String::fromUTF8(value.get_ref<const std::string&>());
        case OrderedJSON::value_t::array: {
            std::vector<Ref<Object>> items;
            items.reserve(value.size());
            for (const OrderedJSON& item : value) {
                Ref<Object> converted = objectFromJSONValue(item, depth + 1, error);
                if (!converted) return nullptr;
                items.push_back(std::move(converted));
            }
            return Array::create(std::move(items));
        }
        case OrderedJSON::value_t::object: {
            Ref<MutableDictionary> dictionary = MutableDictionary::create();
            for (auto it = value.begin(); it != value.end(); ++it) {
                Ref<Object> converted = objectFromJSONValue(it.value(), depth + 1, error);
                if (!converted) return nullptr;
                dictionary->setObjectForKey(std::move(converted), String::fromUTF8(it.key()));
            }
            return dictionary;
        }
        default: setJSONError(error, "the text holds a value JSON does not have"); return nullptr;
    }
}

bool jsonValueFromObject(const Object* object, size_t depth, OrderedJSON& out, std::string* error) {
    if (depth > JSONSerialization::kMaximumDepth) {
        setJSONError(error, "the object nests deeper than " + std::to_string(JSONSerialization::kMaximumDepth));
        return false;
    }
    if (!object || object == Null::null()) {
        out = nullptr;
        return true;
    }
    if (auto* string = cast<const String>(object)) {
        out = utf::encodeUTF8(string->view());
        return true;
    }
    if (auto* number = cast<const Number>(object)) {
        switch (number->kind()) {
            case Number::Kind::Boolean: out = number->longLongValue() != 0; return true;
            case Number::Kind::Integer: out = number->longLongValue(); return true;
            case Number::Kind::Double:
                if (!std::isfinite(number->doubleValue())) {
                    setJSONError(error, "JSON has no infinite or not-a-number value");
                    return false;
                }
                out = number->doubleValue();
                return true;
        }
    }
    if (auto* dictionary = cast<const Dictionary>(object)) {
        out = OrderedJSON::object();
        for (const auto& [key, value] : dictionary->entries()) {
            auto* name = cast<String>(key.get());
            if (!name) {
                setJSONError(error, "a dictionary key is not a string");
                return false;
            }
            OrderedJSON converted;
            if (!jsonValueFromObject(value.get(), depth + 1, converted, error)) return false;
            out[utf::encodeUTF8(name->view())] = std::move(converted);
        }
        return true;
    }
    if (auto* array = cast<const Array>(object)) {
        out = OrderedJSON::array();
        for (const Ref<Object>& item : array->objects()) {
            OrderedJSON converted;
            if (!jsonValueFromObject(item.get(), depth + 1, converted, error)) return false;
            out.push_back(std::move(converted));
        }
        return true;
    }
    setJSONError(error, "an object of a kind JSON cannot hold");
    return false;
}

}  // namespace

namespace JSONSerialization {

Ref<Object> JSONObjectWithBytes(const void* bytes, size_t length, std::string* error) {
    const char* begin = static_cast<const char*>(bytes);
    bool tooDeep = false;
    // The parser's own building is iterative; the callback keeps what it builds, and so the
    // conversion's recursion, within the depth bound (a deeper value is dropped, then refused).
    auto limitDepth = [&tooDeep](int depth, nlohmann::detail::parse_event_t event, OrderedJSON&) {
        if ((event == nlohmann::detail::parse_event_t::object_start ||
             event == nlohmann::detail::parse_event_t::array_start) &&
            size_t(depth) >= kMaximumDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    OrderedJSON parsed;
    try {
        parsed = OrderedJSON::parse(begin, begin + length, limitDepth, true, false);
    } catch (const nlohmann::json::exception& failure) {
        setJSONError(error, failure.what());
        return nullptr;
    }
    if (tooDeep) {
        setJSONError(error, "the text nests deeper than " + std::to_string(kMaximumDepth));
        return nullptr;
    }
    if (parsed.is_discarded()) {
        setJSONError(error, "the text is not JSON");
        return nullptr;
    }
    return objectFromJSONValue(parsed, 0, error);
}

Ref<Object> JSONObjectWithData(const Data* data, std::string* error) {
    if (!data) {
        setJSONError(error, "no data");
        return nullptr;
    }
    return JSONObjectWithBytes(data->bytes(), data->length(), error);
}

std::string stringWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return {};
    // Our strings are UTF-16 and may hold a lone surrogate, which encodes to replacement text;
    // dumping never throws on that account.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string prettyStringWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return {};
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

Ref<Data> dataWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return nullptr;
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Data::create(text.data(), text.size());
}

}  // namespace JSONSerialization

}  // namespace tsr
