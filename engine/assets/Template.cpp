/*
 * Turns template JSON into a tree of TemplateNode, or throws a TemplateError naming the file and
 * the object concerned. Parse reads the text and passes it to FromJson, which starts ReadNode at
 * the root; ReadNode fills one node, reads its transform and components, then calls itself for
 * each child. Unknown fields on an object or its transform are errors, so a misspelt key is not
 * silently ignored. Component types must be registered, and layer names declared, before a
 * template that uses them is read.
 */
#include "engine/assets/Template.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Settings.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/LayerMask.h"

namespace engine {

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw TemplateError(where + ": " + message);
}

// An absent key gives the default, but a present one must be exactly three numbers; a partial
// vector is not filled up from the default.
Vector3 ReadVec3(const json& j, const std::string& where, const char* key, Vector3 def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void ReadTransform(const json& j, const std::string& where, TemplateNode& node) {
    if (!j.is_object()) Fail(where, "\"transform\" must be an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "position" && it.key() != "rotation" && it.key() != "quaternion" &&
            it.key() != "scale")
            Fail(where, "unknown transform field \"" + it.key() + "\"");
    node.position = ReadVec3(j, where, "position", Vector3::zero());
    node.scale = ReadVec3(j, where, "scale", Vector3::one());
    if (j.contains("rotation"))
        node.rotation = Quaternion::Euler(ReadVec3(j, where, "rotation", {}));
    // Read after "rotation", so the quaternion wins when a transform has both. Normalizing makes
    // up for components rounded in the file, which would otherwise not form a unit rotation.
    if (auto q = j.find("quaternion"); q != j.end()) {
        if (!q->is_array() || q->size() != 4) Fail(where, "\"quaternion\" must be [x, y, z, w]");
        for (const json& e : *q)
            if (!e.is_number()) Fail(where, "\"quaternion\" must be [x, y, z, w]");
        node.rotation = Quaternion{(*q)[0].get<float>(), (*q)[1].get<float>(), (*q)[2].get<float>(),
                                   (*q)[3].get<float>()}
                            .normalized();
    }
}

// `path` is the parent's path, empty for the root. Until the name is known, errors can only point
// at the parent: for a child "Gun" of "Player" the place is "object Player" at first and "object
// Player/Gun" once the name has been read.
void ReadNode(const json& j, const std::string& file, const std::string& path, TemplateNode& node) {
    std::string where = file + ": " + (path.empty() ? "root object" : "object " + path);
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "tag" && k != "layer" && k != "active" && k != "transform" &&
            k != "components" && k != "children")
            Fail(where, "unknown field \"" + k + "\"");
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(where, "every object needs a \"name\"");
    node.name = name->get<std::string>();
    std::string here = path.empty() ? node.name : path + "/" + node.name;
    where = file + ": object " + here;

    if (auto t = j.find("tag"); t != j.end()) {
        if (!t->is_string()) Fail(where, "\"tag\" must be a string");
        node.tag = t->get<std::string>();
    }
    // A layer may be given by number or by name. Both end up as a number in the node, and a
    // negative result from the name lookup means that the name is not declared.
    if (auto l = j.find("layer"); l != j.end()) {
        if (l->is_number_integer()) {
            node.layer = l->get<int>();
            if (node.layer < 0 || node.layer >= LayerMask::kLayerCount)
                Fail(where, "\"layer\" must be 0 to 31");
        } else if (l->is_string()) {
            node.layer = LayerMask::NameToLayer(l->get<std::string>());
            if (node.layer < 0)
                Fail(where, "unknown layer \"" + l->get<std::string>() +
                                "\": the layers declared are " + LayerMask::DeclaredNames());
        } else {
            Fail(where, "\"layer\" must be a layer name or number");
        }
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (!a->is_boolean()) Fail(where, "\"active\" must be true or false");
        node.active = a->get<bool>();
    }
    if (auto t = j.find("transform"); t != j.end()) ReadTransform(*t, where, node);

    if (auto cs = j.find("components"); cs != j.end()) {
        if (!cs->is_array()) Fail(where, "\"components\" must be an array");
        for (size_t i = 0; i < cs->size(); ++i) {
            const json& c = (*cs)[i];
            // The index identifies the component while its type is still unchecked; the entry
            // keeps a place with the type name instead, which later errors from its settings use.
            std::string cwhere = where + ", component " + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(cwhere, "a component needs a \"type\"");
            ComponentEntry entry;
            entry.type = c["type"].get<std::string>();
            entry.where = where + ", component " + entry.type;
            if (!ComponentRegistry::Has(entry.type))
                Fail(cwhere, "unknown component type \"" + entry.type + "\"");
            // The entry gets its own copy of the component's JSON, "type" included, because the
            // parsed document is gone once Parse returns. Load below runs on a component that has
            // just been created and that nothing here attaches to an object, so an implementation
            // of Load must not count on having one.
            entry.settings = std::make_shared<const json>(c);
            // Reading the settings once here means a bad value is reported when the template
            // loads, not later in the middle of a game.
            ComponentRegistry::Create(entry.type)->Load(Settings(*entry.settings, entry.where));
            node.components.push_back(std::move(entry));
        }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) Fail(where, "\"children\" must be an array");
        // Sized before the loop so that the reference handed to each call stays valid; appending
        // could move the nodes. Children keep the order of the array.
        node.children.resize(ch->size());
        for (size_t i = 0; i < ch->size(); ++i)
            ReadNode((*ch)[i], file, here, node.children[i]);
    }
}

}  // namespace

// The empty path marks the root object. If reading fails part way, the unique_ptr frees the
// unfinished tree, so a caller gets a complete template or an exception.
std::unique_ptr<Template> Template::FromJson(const json& j, const std::string& file) {
    auto t = std::make_unique<Template>();
    t->file_ = file;
    ReadNode(j, file, "", t->root_);
    return t;
}

std::unique_ptr<Template> Template::Parse(std::string_view text, const std::string& file) {
    json j;
    // Every kind the JSON reader throws: a syntax error, but also a number past double range
    // ("1e400"), which it reports as out of range.
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw TemplateError(file + ": not valid JSON (" + e.what() + ")");
    }
    // TemplateError is not a json::exception, so errors raised by the reading code pass through
    // with their own message and place.
    try {
        return FromJson(j, file);
    } catch (const json::exception& e) {
        // A value of a shape the reading above did not foresee.
        throw TemplateError(file + ": cannot be read (" + e.what() + ")");
    }
}

}  // namespace engine
