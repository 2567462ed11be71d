/*
 * Builds node trees from JSON and makes copies of them. On a cache miss LoadTemplate reads the
 * file and ParseTemplate runs the section readers, then Reader builds the tree from the root down,
 * calling the loaders registered for node keys and component kinds. Registration must come before
 * parsing, since a component kind unknown at that time is stored as plain data. A bad child or
 * component is logged, counted and left out, while a bad root fails the whole template.
 */
#include "platform/assets/Template.h"

#include <set>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/scene/Layers.h"

namespace platform {

void RegisterCameraComponentLoader();  // CameraLoader.cpp

namespace {

constexpr std::string_view kTag = "template";

std::map<std::string, ComponentLoader, std::less<>>& Loaders() {
    static std::map<std::string, ComponentLoader, std::less<>> loaders;
    static bool builtins = false;
    // The flag is set before the call because registering the camera comes back into Loaders(),
    // which would otherwise recurse without end. Built-ins go in first, so a later registration of
    // the same kind replaces them.
    if (!builtins) {
        builtins = true;
        RegisterCameraComponentLoader();
    }
    return loaders;
}

std::map<std::string, ComponentLoader, std::less<>>& NodeKeyLoaders() {
    static std::map<std::string, ComponentLoader, std::less<>> loaders;
    return loaders;
}

std::map<std::string, SectionReader, std::less<>>& SectionReaders() {
    static std::map<std::string, SectionReader, std::less<>> readers;
    return readers;
}

std::vector<std::function<void(Node*)>>& InstantiateHooks() {
    static std::vector<std::function<void(Node*)>> hooks;
    return hooks;
}

// Kinds already logged as having no loader, for the life of the process; ClearTemplateCache leaves
// them.
std::set<std::string, std::less<>>& ReportedKinds() {
    static std::set<std::string, std::less<>> kinds;
    return kinds;
}

bool ReadVec(const nlohmann::json& j, int n, float* out) {
    // A single number fills all three parts: 2 becomes (2, 2, 2).
    if (j.is_number() && n == 3) {
        out[0] = out[1] = out[2] = j.get<float>();
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Both members are references: errors count straight into the template's total, and all loaders of
// one parse share one context.
class Reader {
  public:
    Reader(TemplateContext& ctx, int& errors) : ctx_(ctx), errors_(errors) {}

    // Builds one node (and its children); null with a logged error when the node is malformed.
    std::shared_ptr<Node> Build(const nlohmann::json& j, const std::string& parentPath, size_t index) {
        // The "#index" name serves only the error message, as BuildNode refuses a node without a
        // name. A nameless third child of "Root/Panel" is reported as "Root/Panel/#2".
        std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                               ? j["name"].get<std::string>()
                               : "#" + std::to_string(index);
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string error;
        auto node = BuildNode(j, path, error);
        if (!node) Fail(path, error);
        return node;
    }

  private:
    void Fail(const std::string& path, const std::string& error) {
        ++errors_;
        Logf(LogLevel::Error, kTag, "{}: node '{}': {}", ctx_.file, path, error);
    }

    std::shared_ptr<Node> BuildNode(const nlohmann::json& j, const std::string& path, std::string& error) {
        if (!j.is_object()) {
            error = "a node is an object";
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            error = "missing \"name\"";
            return nullptr;
        }
        auto node = Node::Create(j["name"].get<std::string>());
        float v[3];
        if (auto it = j.find("position"); it != j.end()) {
            if (!ReadVec(*it, 3, v)) return Bad(error, "\"position\" is [x, y, z]");
            node->SetLocalPosition({v[0], v[1], v[2]});
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            if (!ReadVec(*it, 3, v)) return Bad(error, "\"rotation\" is Euler degrees [x, y, z]");
            node->SetLocalEulerAngles({v[0], v[1], v[2]});
        }
        if (auto it = j.find("scale"); it != j.end()) {
            if (!ReadVec(*it, 3, v)) return Bad(error, "\"scale\" is a number or [x, y, z]");
            node->SetLocalScale(glm::vec3(v[0], v[1], v[2]));
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = it->is_number_integer() ? it->get<int>()
                        : it->is_string()       ? NameToLayer(it->get<std::string>())
                                                : -1;
            // A layer must lie in 0 to 31; a value that is neither integer nor string arrives here
            // as -1.
            if (layer < 0 || layer > 31) return Bad(error, "unknown layer " + it->dump());
            node->SetLayer(layer);
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Bad(error, "\"active\" is true or false");
            node->SetActive(it->get<bool>());
        }
        // Set before this node's loaders run. Building the children overwrites it, which is one
        // reason they come last; loaders therefore see the node before it has children.
        ctx_.nodePath = path;
        // Walks the registered keys, not the JSON's, so loaders run in key order whatever the
        // file's order. A key nobody registered passes without a message.
        for (const auto& [key, loader] : NodeKeyLoaders()) {
            auto it = j.find(key);
            if (it == j.end()) continue;
            try {
                // Unlike a failed component, a failed key loader discards the node and everything
                // under it.
                if (!loader(*node, *it, ctx_, error)) return nullptr;
            } catch (const nlohmann::json::exception& e) {
                return Bad(error, "\"" + key + "\": " + e.what());
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Bad(error, "\"components\" is a list");
            for (const auto& c : *it) ReadComponent(c, *node, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Bad(error, "\"children\" is a list");
            size_t i = 0;
            for (const auto& c : *it) {
                // The index advances for malformed children too, so a reported "#index" matches
                // the place in the list. A null child was already logged by Build and is skipped.
                if (auto child = Build(c, path, i++)) node->Adopt(std::move(child), false);
            }
        }
        return node;
    }

    static std::shared_ptr<Node> Bad(std::string& error, std::string why) {
        error = std::move(why);
        return nullptr;
    }

    void ReadComponent(const nlohmann::json& c, Node& node, const std::string& path);

    TemplateContext& ctx_;
    int& errors_;
};

void Reader::ReadComponent(const nlohmann::json& c, Node& node, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Fail(path, "a component is an object with a \"type\"");
        return;
    }
    std::string kind = c["type"].get<std::string>();
    auto& loaders = Loaders();
    auto it = loaders.find(kind);
    // Not an error: the component's whole JSON stays on the node, and the kind is logged once.
    if (it == loaders.end()) {
        auto* data = node.AddComponent<ComponentData>();
        data->kind = kind;
        data->data = c;
        if (ReportedKinds().insert(kind).second) {
            Logf(LogLevel::Info, kTag, "{}: no loader for component kind '{}' (node '{}'); kept as data",
                 ctx_.file, kind, path);
        }
        return;
    }
    std::string error;
    // Loaders may let JSON exceptions out; caught here, they cost one component and not the node.
    try {
        if (!it->second(node, c, ctx_, error)) Fail(path, "component '" + kind + "': " + error);
    } catch (const nlohmann::json::exception& e) {
        Fail(path, "component '" + kind + "': " + e.what());
    }
}

// Each path ends up in loaded or failed, so a missing template is looked up and logged once until
// the cache is cleared.
struct Cache {
    std::map<std::string, std::shared_ptr<Template>, std::less<>> loaded;
    std::set<std::string, std::less<>> failed;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void RegisterComponentLoader(std::string kind, ComponentLoader loader) {
    Loaders()[std::move(kind)] = std::move(loader);
}

void RegisterNodeKeyLoader(std::string key, ComponentLoader loader) {
    NodeKeyLoaders()[std::move(key)] = std::move(loader);
}

void RegisterTemplateSection(std::string key, SectionReader reader) {
    SectionReaders()[std::move(key)] = std::move(reader);
}

void RegisterInstantiateHook(std::function<void(Node*)> hook) {
    InstantiateHooks().push_back(std::move(hook));
}

bool HasComponentLoader(std::string_view kind) { return Loaders().count(kind) > 0; }

Node* Template::Instantiate(Node* parent, bool worldPositionStays) const {
    std::shared_ptr<Node> copy = root_->Clone();
    // Only a parent would own the copy, so without one it is freed and there is nothing to return.
    if (!parent) return nullptr;
    Node* node = parent->Adopt(std::move(copy), worldPositionStays);
    // Hooks run after adoption, in order of registration, so they see the node in its new tree.
    for (const auto& hook : InstantiateHooks()) hook(node);
    return node;
}

std::shared_ptr<Template> ParseTemplate(std::string_view json, std::string_view name, std::string* error) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->path_ = std::string(name);
    TemplateContext ctx;
    ctx.file = t->path_;
    const nlohmann::json* root = &doc;
    // Two shapes are accepted: an object with "root" beside optional sections, or a document that
    // is itself the root node. Sections are read first, so what a reader puts in the context is
    // there when nodes are built.
    if (doc.is_object() && doc.contains("root")) {
        root = &doc["root"];
        for (const auto& [key, reader] : SectionReaders()) {
            auto it = doc.find(key);
            if (it == doc.end()) continue;
            reader(*it, ctx, [&](const std::string& problem) {
                // A section's problem raises the count but does not stop the parse.
                ++t->errors_;
                Logf(LogLevel::Error, kTag, "{}: {}", ctx.file, problem);
            });
        }
    }
    Reader reader(ctx, t->errors_);
    int before = t->errors_;
    t->root_ = reader.Build(*root, "", 0);
    // Build has already logged the cause, so the caller gets only a general reason.
    if (!t->root_) {
        if (error) *error = "the root node is malformed";
        return nullptr;
    }
    (void)before;
    return t;
}

std::shared_ptr<Template> LoadTemplate(std::string_view resourcePath) {
    Cache& cache = TheCache();
    // Callers asking for one path share one Template; Instantiate clones its root, so copies do
    // not change it.
    if (auto it = cache.loaded.find(resourcePath); it != cache.loaded.end()) return it->second;
    if (cache.failed.count(resourcePath)) return nullptr;
    std::shared_ptr<Template> t;
    std::string error = "missing";
    if (auto file = FindResource(resourcePath, {".json"})) {
        if (auto text = ReadFileText(*file)) t = ParseTemplate(*text, resourcePath, &error);
    }
    if (!t) {
        Logf(LogLevel::Warning, kTag, "cannot load template {}: {}", resourcePath, error);
        cache.failed.emplace(resourcePath);
        return nullptr;
    }
    cache.loaded.emplace(std::string(resourcePath), t);
    return t;
}

// Templates still held elsewhere live on, while the next LoadTemplate reads the file again.
void ClearTemplateCache() {
    TheCache().loaded.clear();
    TheCache().failed.clear();
}

}  // namespace platform
